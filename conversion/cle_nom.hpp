#pragma once

#include <string>
#include <string_view>

namespace conversion {

// A file name (UTF-8) as the most permissive file system compares it: without case,
// and with each Latin letter and its accent composed (NFC), so that "Tour.txt",
// "tour.txt" and a decomposed "Écrins.txt" and its composed form are one key. For
// folders where the file system cannot vouch for identities (FUSE, a network
// share), whose far side may be such a system, and for the names in a zip, which
// may be extracted on one.
std::string cle_permissive(std::string_view nom);

} // namespace conversion
