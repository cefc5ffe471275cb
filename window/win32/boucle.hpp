#pragma once

#include "TForm1.hpp"

#include <optional>

namespace fenetre {

// One message through the key rules, then the dialog manager, then its window.
void traiter_message(TForm1& form, MSG& m);

// The event loop, until the terminate request; returns the exit code it carries.
int boucle_messages(TForm1& form);

// Handles the messages already waiting; the exit code once the terminate request
// has come.
std::optional<int> traiter_en_attente(TForm1& form);

} // namespace fenetre
