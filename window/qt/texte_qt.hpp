#pragma once

#include <QString>

#include <string_view>

namespace fenetre {

// The window's UTF-8 texts as Qt's.
inline QString texte(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace fenetre
