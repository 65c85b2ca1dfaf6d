// Runs a WebAssembly program of the proof under Node.js's WASI, with its probes (wasm_probes.py), and
// writes each call's path as qemu's plugin writes it (qemu_paths.cpp), for the path witness:
//
//   node wasm_watch.mjs <copy.wasm> <watch.json> <out> <argument>...
//
// watch.json: the function of each place ("functions", by its number in the module), the place of each
// entry a call may start at, in the order of the records' entry numbers ("entries"), and the functions
// of the caller (call_every_value) and of paths_done ("caller", "done"). A call begins at an entry's
// place while no call is open, and ends at the next place of the caller's; its path is every place in
// between. Each record: the entry's number, how many places lay outside the entry's function (all ones
// for a call still open when the watch ended), a digest of the places in order with their count; last,
// a record whose entry's number is all ones.
import { openSync, readFileSync, writeSync, closeSync } from "node:fs";
import { endianness } from "node:os";
import { argv, exit } from "node:process";
import { WASI } from "node:wasi";

const [copy, watchFile, outFile, ...args] = argv.slice(2);
const watch = JSON.parse(readFileSync(watchFile, "utf8"));
const siteFunction = Int32Array.from(watch.functions);
const entryOf = new Int32Array(siteFunction.length).fill(-1);
watch.entries.forEach((site, n) => { entryOf[site] = n; });
const entryFunction = Int32Array.from(watch.entries, (site) => siteFunction[site]);
const { caller, done } = watch;

const NONE = 0xffffffff;
const little = endianness() === "LE";
const out = openSync(outFile, "w");
const buffer = new DataView(new ArrayBuffer(16 << 16));
let count = 0;
function flush() {
    writeSync(out, new Uint8Array(buffer.buffer, 0, count * 16));
    count = 0;
}
function put(entry, outside, low, high) {
    const at = count * 16;
    buffer.setUint32(at, entry, little);
    buffer.setUint32(at + 4, outside, little);
    buffer.setUint32(at + 8 + (little ? 0 : 4), low, little);
    buffer.setUint32(at + 8 + (little ? 4 : 0), high, little);
    if (++count === 1 << 16) {
        flush();
    }
}

let open = -1, low = 0, high = 0, places = 0, outside = 0, watching = true;
function event(site) {
    if (!watching) {
        return;
    }
    const f = siteFunction[site];
    if (open < 0) {
        if (entryOf[site] >= 0) {
            open = entryOf[site];
            low = 0x85a308d3;
            high = 0x243f6a88;
            places = outside = 0;
        } else {
            if (f === done) {
                put(NONE, 0, 0, 0);
                watching = false;
            }
            return;
        }
    } else if (f === caller) {
        put(open, outside, (low ^ Math.imul(places, 0x27d4eb4f)) >>> 0, (high ^ places) >>> 0);
        open = -1;
        return;
    } else if (f === done) {
        put(open, NONE, 0, 0);
        put(NONE, 0, 0, 0);
        watching = false;
        return;
    } else if (f !== entryFunction[open]) {
        outside++;
    }
    // Each place into the digest, two halves mixed apart, so that the order of places counts.
    low = Math.imul(low ^ site, 0x9e3779b1);
    low ^= low >>> 15;
    high = Math.imul((high + site) ^ low, 0x85ebca77);
    high ^= high >>> 13;
    places++;
}

const wasi = new WASI({ version: "preview1", args: [copy, ...args], env: {}, returnOnExit: true });
const module = await WebAssembly.compile(readFileSync(copy));
const instance = await WebAssembly.instantiate(module, { ...wasi.getImportObject(), satwarden: { event } });
const status = wasi.start(instance);
flush();
closeSync(out);
exit(status);
