// Feeds arbitrary bytes to the form reader, in the binary form when they start with its
// signature and in the text form otherwise, and to both conversions between the forms. Each
// must either succeed or raise the platform's error; none may crash, hang or allocate beyond
// what the input can describe.
#include "FormFuzzClasses.h"

#include <memory>

using namespace formfuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegisterFuzzClasses();
    TMemoryStream input;
    try {
        Load(&input, data, size);
        std::unique_ptr<TComponent> root(ReadComponentFromStream(&input));
    } catch (const Exception&) {
        // Malformed input is expected to be refused with the platform's error.
    }
    try {
        Load(&input, data, size);
        TMemoryStream output;
        ObjectTextToBinary(&input, &output);
    } catch (const Exception&) {
    }
    try {
        Load(&input, data, size);
        TMemoryStream output;
        ObjectBinaryToText(&input, &output);
    } catch (const Exception&) {
    }
    return 0;
}
