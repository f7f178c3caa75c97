# The fuzz targets (fuzz/CMakeLists.txt builds them for libFuzzer, the tests
# replay them, tests/CMakeLists.txt).
set(TABULOMAT_FUZZ_CILE
  fuzz_komentare fuzz_typ_pole fuzz_prevod fuzz_export fuzz_cteni_xml fuzz_historie
  fuzz_cteni_csv fuzz_cteni_json fuzz_databaze)
