// Feeds arbitrary bytes to the form reader as a form designer uses it: read into a root it
// already holds. Whatever the input, the read must succeed or raise the platform's error, and
// afterwards the root must hold only live components, none of them still marked as loading.
#include "FormFuzzClasses.h"

#include <vcl/Form.h>

#include <cstdlib>

using namespace formfuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegisterFuzzClasses();
    TMemoryStream input;
    TForm root(nullptr);
    try {
        Load(&input, data, size);
        ReadComponentFromStream(&input, &root);
    } catch (const Exception&) {
        // Malformed input is expected to be refused with the platform's error.
    }
    if (root.GetComponentState().Contains(csLoading))
        std::abort();
    for (Integer i = 0; i < root.GetComponentCount(); ++i)
        if (root.GetComponent(i)->GetComponentState().Contains(csLoading))
            std::abort();
    return 0;
}
