/*
 * Looks up what component classes expose by name, and keeps a program-wide registry from bare
 * class name to table. Lookups return pointers into the maps, or null for an unknown name.
 */
#include "engine/core/ClassInfo.h"

#include <cxxabi.h>

#include <cstdlib>

namespace eng {

namespace {
std::map<std::string, ClassInfo*, std::less<>>& registry() {
    // Built on first call, so classes can register during static initialisation in whatever order
    // it runs.
    static std::map<std::string, ClassInfo*, std::less<>> r;
    return r;
}
}  // namespace

const BoundMethod* ClassInfo::method(std::string_view name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

const BoundValue* ClassInfo::value(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

const std::function<Component*()>* ClassInfo::instance(std::string_view name) const {
    auto it = instances_.find(name);
    return it == instances_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClassInfo::valueNames() const {
    std::vector<std::string> names;
    for (const auto& [k, v] : values_)
        names.push_back(k);
    return names;
}

ClassInfo* ClassInfo::find(std::string_view className) {
    auto& r = registry();
    auto it = r.find(className);
    return it == r.end() ? nullptr : it->second;
}

void ClassInfo::registerInfo(ClassInfo* info) {
    // The key has no namespace, so a second class with the same bare name replaces the first.
    registry()[info->name()] = info;
}

std::string ClassInfo::nameFromType(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates with malloc; on failure the pointer is null, which free accepts.
    std::free(demangled);
    // Scripts use the bare class name.
    auto colons = full.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

}  // namespace eng
