#pragma once

// A control read as a screen reader reads it: its client object as the system
// hands it over (AccessibleObjectFromWindow), in this process or from another.

#include <windows.h>

#include <string>

struct lecture_msaa {
    std::wstring nom, raccourci, action; // "<aucun objet …>" as the name when none came
    LONG role = 0, etat = 0;
};

lecture_msaa lire_msaa(HWND controle);

// Runs the control's default action; the object's answer.
HRESULT faire_action_msaa(HWND controle);
