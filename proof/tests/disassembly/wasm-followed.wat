;; call_indirect where the witness saw the calls go, for the canned disassembly wasm-wabt-followed.txt,
;; read with the ran lines that it gives: pointed calls through the table where the calls went on to
;; divided, whose divide the scan must name; unseen calls through it where no call went on from it, a
;; call of code the scan did not read.
(module
  (type $int (func (param i32) (result i32)))
  (table 1 funcref)
  (elem (i32.const 0) $_Z7dividedi)
  (func $_Z7dividedi (type $int)
    (i32.div_u (i32.const 1000) (local.get 0)))
  (func $_Z7pointedi (type $int)
    (i32.add (call_indirect (type $int) (local.get 0) (i32.const 0)) (i32.const 1)))
  (func $_Z6unseeni (type $int)
    (i32.add (call_indirect (type $int) (local.get 0) (i32.const 0)) (i32.const 1))))
