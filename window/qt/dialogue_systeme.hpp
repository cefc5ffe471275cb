#pragma once

#include "window/commun/dialogues.hpp"

#include <QWidget>

namespace fenetre {

// Qt's file dialog, modal over `proprietaire`, with the component's settings.
std::optional<std::filesystem::path> dialogue_systeme(const TFileDialog& d, QWidget* proprietaire);

} // namespace fenetre
