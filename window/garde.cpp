/*
 * Derives the window title from the executable's name, and runs event handlers so that any
 * std::exception they throw is shown in a modal error box instead of reaching Qt.
 */
#include "garde.hpp"

#include "conversion/erreur_es.hpp"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace fenetre {

QString titre_application(const std::filesystem::path& executable) {
    QString nom = QString::fromStdU16String(executable.filename().u16string());
    // indexOf gives -1 when there is no dot, and then the whole name is kept. "ABC.def.exe"
    // becomes "Abc".
    nom.truncate(nom.indexOf(u'.') < 0 ? nom.size() : nom.indexOf(u'.'));
    return nom.left(1) + nom.mid(1).toLower();
}

namespace {

void montrer_erreur(const char* message) {
    QMessageBox boite(QMessageBox::Critical, QApplication::applicationName(),
                      QString::fromStdString(conversion::texte_affiche(message)), QMessageBox::Ok,
                      QApplication::activeWindow());
    boite.setObjectName("boite_erreur");
    boite.exec();
}

} // namespace

void sous_garde(const std::function<void()>& gestionnaire) {
    try {
        gestionnaire();
    } catch (const std::exception& e) {
        montrer_erreur(e.what());
    }
}

} // namespace fenetre
