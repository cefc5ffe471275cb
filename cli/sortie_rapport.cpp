/*
 * Buffers the report's bytes and hands them to the write callback: overflow and xsputn append,
 * then vider_si_plein hands over up to the last line end in line mode, or, once 4096 bytes are
 * held, up to the last whole UTF-8 character; sync hands over everything. After the first failure
 * code_ stays set, nothing more is written and the buffer is emptied.
 */
#include "sortie_rapport.hpp"

namespace cli {

namespace {

constexpr std::size_t bloc = 4096;

// The bytes of `octets` up to its last whole UTF-8 character.
std::size_t caracteres_complets(const std::string& octets) {
    // A buffer ending in E2 82: at k=1, 82 is a continuation byte; at k=2, E2 starts a three-byte
    // character, and since 3 > 2 those two bytes stay behind.
    for (std::size_t k = 1; k <= 3 && k <= octets.size(); ++k) {
        const auto c = static_cast<unsigned char>(octets[octets.size() - k]);
        if ((c & 0xC0) == 0x80) {
            continue;
        }
        const std::size_t longueur = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return longueur > k ? octets.size() - k : octets.size();
    }
    return octets.size();
}

} // namespace

sortie_rapport::int_type sortie_rapport::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        octets_ += traits_type::to_char_type(c);
    }
    return vider_si_plein() != 0 ? traits_type::eof() : traits_type::not_eof(c);
}

std::streamsize sortie_rapport::xsputn(const char* s, std::streamsize n) {
    octets_.append(s, static_cast<std::size_t>(n));
    return vider_si_plein() != 0 ? 0 : n;
}

int sortie_rapport::vider_si_plein() {
    if (par_ligne_) {
        if (const std::size_t fin = octets_.rfind('\n'); fin != std::string::npos) {
            return vider(fin + 1);
        }
    }
    return octets_.size() >= bloc ? vider(caracteres_complets(octets_)) : 0;
}

int sortie_rapport::vider(std::size_t n) {
    if (code_ == 0 && n != 0) {
        code_ = ecrire_(std::string_view(octets_).substr(0, n));
    }
    // After a failure the whole buffer is dropped, so it cannot grow without end.
    octets_.erase(0, code_ == 0 ? n : octets_.size());
    return code_ == 0 ? 0 : -1;
}

} // namespace cli
