#include "boucle.hpp"

namespace fenetre {

void traiter_message(TForm1& form, MSG& m) {
    // The dialog manager gives Tab its order and edit boxes their selection; the
    // key rules come first, so that it never presses a default button.
    if (form.traiter_clavier(m) || ::IsDialogMessageW(form.Handle(), &m)) {
        return;
    }
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
}

int boucle_messages(TForm1& form) {
    MSG m;
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
        traiter_message(form, m);
    }
    return m.message == WM_QUIT ? static_cast<int>(m.wParam) : 1;
}

std::optional<int> traiter_en_attente(TForm1& form) {
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            return static_cast<int>(m.wParam);
        }
        traiter_message(form, m);
    }
    return std::nullopt;
}

} // namespace fenetre
