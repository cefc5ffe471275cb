#include "sortie_rapport.hpp"

namespace cli {

namespace {

constexpr std::size_t bloc = 4096;

} // namespace

sortie_rapport::int_type sortie_rapport::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        octets_ += traits_type::to_char_type(c);
    }
    return octets_.size() >= bloc && sync() != 0 ? traits_type::eof() : traits_type::not_eof(c);
}

std::streamsize sortie_rapport::xsputn(const char* s, std::streamsize n) {
    octets_.append(s, static_cast<std::size_t>(n));
    return octets_.size() >= bloc && sync() != 0 ? 0 : n;
}

int sortie_rapport::sync() {
    if (code_ == 0 && !octets_.empty()) {
        code_ = ecrire_sortie_standard(octets_.data(), octets_.size());
    }
    octets_.clear();
    return code_ == 0 ? 0 : -1;
}

} // namespace cli
