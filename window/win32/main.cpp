/*
 * Unicode Win32 entry point, handing everything to demarrer.
 */
#include "programme.hpp"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int affichage) {
    return fenetre::demarrer(instance, affichage);
}
