#pragma once
// The fuzzer's bytes as the readers' in-memory sources. A target that reads two files (a
// parameter file and its attribute file) takes them split at the first NUL byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "io/Errors.h"
#include "io/TextReader.h"

namespace vellamy::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline std::pair<std::string, std::string> SplitAtNul(const std::string& text) {
    const auto nul = text.find('\0');
    if (nul == std::string::npos) return {text, std::string()};
    return {text.substr(0, nul), text.substr(nul + 1)};
}

// Runs a reader: it either loads or throws the system's error. Anything else (an internal
// fault, a bad_alloc, a sanitizer report) escapes and is a finding.
template <class Read>
void Expect(Read read) {
    try {
        read();
    } catch (const VellamyError&) {
    }
}

}  // namespace vellamy::fuzz
