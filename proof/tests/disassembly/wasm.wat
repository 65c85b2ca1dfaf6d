;; Every form of the wasm rules, for the canned disassembly wasm-wabt.txt: branches, then selects (none
;; of which counts), then the helper they call. Names as clang++ mangles them.
(module
  (type $int (func (param i32) (result i32)))
  (table 1 funcref)
  (elem declare func $_Z6helperi)
  (func $_Z8branchess (param i32) (result i32)
    (block $out
      (br_if $out (local.get 0))
      (br_table $out $out (local.get 0)))
    (if (local.get 0) (then (nop)))
    (drop (call $_Z6helperi (local.get 0)))
    (drop (call_indirect (type $int) (local.get 0) (i32.const 0)))
    (drop (call_ref (local.get 0) (ref.func $_Z6helperi)))
    (if (local.get 0) (then (return_call $_Z6helperi (local.get 0))))
    (if (local.get 0) (then (return_call_indirect (type $int) (local.get 0) (i32.const 0))))
    (return (local.get 0)))
  (func $_Z7selectss (param i32) (result i32)
    (block $inner (br $inner))
    (select (local.get 0) (i32.const 0) (i32.lt_s (local.get 0) (i32.const 0))))
  (func $_Z6helperi (type $int) (local.get 0))
)
