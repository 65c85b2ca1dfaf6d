// Runs a WebAssembly program of the proof under Node.js's WASI, with its probes (wasm_probes.py), and
// writes each call's path as qemu's plugin writes it (qemu_paths.cpp), with a digest of the memory that
// the call reads and writes besides, for the path witness:
//
//   node wasm_watch.mjs <copy.wasm> <watch.json> <out> <argument>...
//
// watch.json: the function of each place ("functions", by its number in the module), the place of each
// entry a call may start at, in the order of the records' entry numbers ("entries"), the functions of
// the caller (call_every_value) and of paths_done ("caller", "done"), and each access by its number
// ("accesses", as sites.json has them: [offset, width, kind]; wanted wherever there are entries). A call
// begins at an entry's place while no call is open, and ends at the next place of the caller's; its path
// is every place in between, and its accesses every access in between, wherever the code lies: each
// one's address (the operand and the static offset), width and kind, in order. An access while no call
// is open counts for none. "ran", where watch.json names a file: it gets, at the end, a line "function
// <number>" for each function in which any call passed a place, so that the scan tells code that ran
// from code that no call reached, and a line "went <number> <number>" for each function from which a
// call went on to another (a call, call_indirect's too, or a return), so that the scan follows a
// call_indirect where the calls went.
//
// out: a record of 24 bytes for each call, in the machine's byte order: u32 the entry's number, u32 how
// many places lay outside the entry's function (all ones for a call still open when the watch ended),
// u64 a digest of the places in order with their count, u64 a digest of the accesses in order with
// their count (both digests 0 for a call still open at the end); last, a record whose entry's number is
// all ones and the rest 0.
import { openSync, readFileSync, writeFileSync, writeSync, closeSync } from "node:fs";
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
// The functions in which a call passed a place, and those from which it went on to another, by their
// numbers: the function that the call's last place lay in (-1: none yet)
const ran = new Uint8Array(siteFunction.reduce((most, f) => Math.max(most, f), 0) + 1);
const went = new Set();
let last = -1;
// Without the accesses, their digests would count them and no more.
if (watch.entries.length && !watch.accesses) {
    console.error(`wasm_watch: ${watchFile} names entries but no accesses`);
    exit(2);
}
const accessed = watch.accesses ?? [];
const offsetOf = Int32Array.from(accessed, ([offset]) => offset);
// An access's width and kind as one number, kind being below 4.
const shapeOf = Int32Array.from(accessed, ([, width, kind]) => width * 4 + kind);

const NONE = 0xffffffff;
const little = endianness() === "LE";
const out = openSync(outFile, "w");
const RECORD = 24;
const buffer = new DataView(new ArrayBuffer(RECORD << 16));
let count = 0;
function flush() {
    writeSync(out, new Uint8Array(buffer.buffer, 0, count * RECORD));
    count = 0;
}
function u64(at, low, high) {
    buffer.setUint32(at + (little ? 0 : 4), low, little);
    buffer.setUint32(at + (little ? 4 : 0), high, little);
}
function put(entry, outside, low, high, accessLow, accessHigh) {
    const at = count * RECORD;
    buffer.setUint32(at, entry, little);
    buffer.setUint32(at + 4, outside, little);
    u64(at + 8, low, high);
    u64(at + 16, accessLow, accessHigh);
    if (++count === 1 << 16) {
        flush();
    }
}

// Nothing is watched before the caller first runs (the calls that set each body up), nor after paths_done.
let open = -1, low = 0, high = 0, places = 0, outside = 0, begun = false, watching = true;
// The open call's accesses: the two halves of their digest and their count, in a typed array, which
// the hottest function reads and writes as plain int32s.
const seen = new Int32Array(3);
function event(site) {
    if (!watching) {
        return;
    }
    const f = siteFunction[site];
    begun = begun || f === caller;
    if (!begun) {
        return;
    }
    if (open < 0) {
        if (entryOf[site] >= 0) {
            open = entryOf[site];
            low = seen[0] = 0x85a308d3;
            high = seen[1] = 0x243f6a88;
            places = outside = seen[2] = 0;
        } else {
            if (f === done) {
                put(NONE, 0, 0, 0, 0, 0);
                watching = false;
            }
            return;
        }
    } else if (f === caller) {
        put(open, outside, (low ^ Math.imul(places, 0x27d4eb4f)) >>> 0, (high ^ places) >>> 0,
            (seen[0] ^ Math.imul(seen[2], 0x27d4eb4f)) >>> 0, (seen[1] ^ seen[2]) >>> 0);
        open = last = -1;
        return;
    } else if (f === done) {
        put(open, NONE, 0, 0, 0, 0);
        put(NONE, 0, 0, 0, 0, 0);
        open = -1;
        watching = false;
        return;
    } else if (f !== entryFunction[open]) {
        outside++;
    }
    if (f !== last) {
        if (last >= 0) {
            went.add(`went ${last} ${f}\n`);
        }
        last = f;
    }
    ran[f] = 1;
    // Each place into the digest, two halves mixed apart, so that the order of places counts.
    low = Math.imul(low ^ site, 0x9e3779b1);
    low ^= low >>> 15;
    high = Math.imul((high + site) ^ low, 0x85ebca77);
    high ^= high >>> 13;
    places++;
}

// An access of the open call into its digest as a place is: its address into both halves, its width and
// kind into the high one.
function access(address, site) {
    if (open < 0) {
        return;
    }
    let a = Math.imul(seen[0] ^ (address + offsetOf[site]), 0x9e3779b1);
    a ^= a >>> 15;
    const b = Math.imul((seen[1] + shapeOf[site]) ^ a, 0x85ebca77);
    seen[0] = a;
    seen[1] = b ^ (b >>> 13);
    seen[2]++;
}

const wasi = new WASI({ version: "preview1", args: [copy, ...args], env: {}, returnOnExit: true });
const module = await WebAssembly.compile(readFileSync(copy));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport, satwarden: { event, access } });
const status = wasi.start(instance);
flush();
closeSync(out);
if (watch.ran) {
    writeFileSync(watch.ran, Array.from(ran, (r, f) => (r ? `function ${f}\n` : "")).join("") + [...went].join(""));
}
exit(status);
