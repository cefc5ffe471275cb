#pragma once

#include <QString>

#include <filesystem>
#include <functional>

namespace fenetre {

// The application title: the executable's file name without its folder and without
// everything from its first ".", every character after the first in lower case.
QString titre_application(const std::filesystem::path& executable);

// Runs an event handler. An exception escaping it ends that event only and is shown
// in a modal error box; nothing else in the program catches, and nothing reaches
// Qt's event loop.
void sous_garde(const std::function<void()>& gestionnaire);

} // namespace fenetre
