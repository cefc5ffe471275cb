#include "programme.hpp"

#include "TForm1.hpp"
#include "icone.hpp"

#include "window/commun/titre.hpp"

namespace fenetre {

int demarrer(QApplication& application) {
    QApplication::setApplicationName(QString::fromStdU16String(
        titre_application(QApplication::applicationFilePath().toStdU16String())));
    QApplication::setApplicationVersion(QStringLiteral(RDN2PCX5_VERSION));
    QApplication::setWindowIcon(icone_programme());
    QGuiApplication::setDesktopFileName(QStringLiteral(RDN2PCX5_ID_BUREAU));

    conversion::selection choix;
    int code = 0;
    {
        TForm1 form(choix);
        form.setWindowIcon(icone_programme());
        form.show();
        form.ajuster_au_cadre();
        code = application.exec();
    }
    choix = {};
    return code;
}

} // namespace fenetre
