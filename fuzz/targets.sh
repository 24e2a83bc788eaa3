# What each fuzz target is given: its dictionary and the repository files its seed corpus is
# refreshed from. Sourced by fuzz/run_targets.sh and fuzz/refresh_corpus.sh; paths are relative
# to the top of the repository.

# The dictionary of target $1; nothing for a target without one.
fuzz_dict()
{
  case "$1" in
    fuzz_syntax_checker | fuzz_frontend | fuzz_compiler) echo fuzz/dict/program.dict ;;
    fuzz_convert) echo fuzz/dict/convert.dict ;;
    fuzz_sys_data) echo fuzz/dict/data_files.dict ;;
  esac
}

# The seed corpus of target $1 kept in the repository.
fuzz_seeds()
{
  echo "fuzz/corpus/${1#fuzz_}"
}

# Files of the repository whose bytes are good seeds for target $1, one path a line: the sample
# programs and every program the tests load, or the drawings and CAM files the converter tests
# read.
fuzz_seed_files()
{
  case "$1" in
    fuzz_syntax_checker | fuzz_frontend | fuzz_compiler)
      find examples tests -type f -name '*.cnc' | sort ;;
    fuzz_convert)
      find examples tests/convert/fixtures -type f \( -iname '*.dxf' -o -iname '*.txt' \) | sort ;;
  esac
}
