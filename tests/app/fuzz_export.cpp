// The fuzz target of --export's command line and its pictures' names: every rule of
// ExportInputFault must hold for any bytes. Built with clang's libFuzzer, with no Qt, from this
// file, ExportFuzzCheck.cpp, src/app/ExportArguments.cpp, src/graph/PictureFormat.cpp and
// src/framework/TextBytes.cpp; its dictionary is fuzz_export.dict, its seeds fuzz_export_corpus,
// and the inputs that once broke a rule stay as fixtures/fuzz_export_*.txt.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExportFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = ExportInputFault({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "--export: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
