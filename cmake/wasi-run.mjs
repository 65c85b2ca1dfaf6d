// Runs a WASI program under Node.js: wasi-run.mjs <program.wasm> [argument...]
// A trap of the program (a division by zero, an access out of bounds) ends it as a signal ends a native
// program: one line naming it, on standard error, and the status 134 (SIGABRT's, as a shell shows it),
// which no exit of the program's own gives.
import { readFile } from "node:fs/promises";
import { basename } from "node:path";
import { argv, exit, stderr } from "node:process";
import { WASI } from "node:wasi";

const wasi = new WASI({ version: "preview1", args: argv.slice(2), env: {}, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(argv[2]));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
try {
    exit(wasi.start(instance));
} catch (e) {
    if (!(e instanceof WebAssembly.RuntimeError)) {
        throw e;
    }
    stderr.write(`wasi-run: error: ${basename(argv[2])} trapped: ${e.message}\n`);
    exit(134);
}
