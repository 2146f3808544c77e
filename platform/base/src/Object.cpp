#include <base/Object.h>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

String TObject::ClassName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    String name = status == 0 && demangled ? String(demangled.get()) : String(mangled);
    // The class library's class names carry no namespace; a template's arguments may, so the
    // namespace is cut only before the template's own name.
    const std::size_t end = name.find('<');
    const std::size_t scope = name.rfind("::", end);
    if (scope != String::npos)
        name.erase(0, scope + 2);
    return name;
}
