#include "programme.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return fenetre::demarrer(application);
}
