/*
 * Prepares and runs the Qt window. choisir_affichage maps the environment to a platform, and
 * preparer_affichage writes that choice to QT_QPA_PLATFORM before the application object exists.
 * demarrer, called once it does, installs Qt's French texts, sets the application's name, version,
 * icon and desktop file name, then shows TForm1 and runs the event loop.
 */
#include "programme.hpp"

#include "TForm1.hpp"
#include "icone.hpp"

#include "window/commun/titre.hpp"

#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>

namespace fenetre {

namespace {

// A variable counts only when set and non-empty, so DISPLAY="" is treated as unset.
bool donnee(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

} // namespace

// The window's place and size are part of its design, which X honours and Wayland
// leaves to the compositor.
affichage choisir_affichage(const char* plateforme, const char* x11, const char* wayland,
                            bool greffon_wayland) {
    // Precedence: an explicit QT_QPA_PLATFORM is kept, then X11, then Wayland only with its
    // plugin; DISPLAY unset, WAYLAND_DISPLAY set and no plugin gives aucun.
    if (donnee(plateforme)) {
        return affichage::tel_quel;
    }
    if (donnee(x11)) {
        return affichage::x11;
    }
    return donnee(wayland) && greffon_wayland ? affichage::wayland : affichage::aucun;
}

bool preparer_affichage() {
    // Either Wayland platform plugin in Qt's plugins folder counts as installed.
    const QString greffons = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/";
    const bool greffon_wayland = QFile::exists(greffons + "libqwayland-generic.so") ||
                                 QFile::exists(greffons + "libqwayland-egl.so");
    switch (choisir_affichage(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                              std::getenv("WAYLAND_DISPLAY"), greffon_wayland)) {
    case affichage::x11:
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    case affichage::wayland:
        qputenv("QT_QPA_PLATFORM", "wayland");
        return true;
    case affichage::tel_quel:
        return true;
    case affichage::aucun:
        break;
    }
    return false;
}

void traduire_qt(QApplication& application) {
    // Parented to the application, which deletes it; when loading fails it is never installed and
    // Qt's texts stay in English.
    auto* traduction = new QTranslator(&application);
    if (traduction->load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(traduction);
    }
}

int demarrer(QApplication& application) {
    traduire_qt(application);
    QApplication::setApplicationName(QString::fromStdU16String(
        titre_application(QApplication::applicationFilePath().toStdU16String())));
    QApplication::setApplicationVersion(QStringLiteral(RDN2PCX5_VERSION));
    QApplication::setWindowIcon(icone_programme());
    QGuiApplication::setDesktopFileName(QStringLiteral(RDN2PCX5_ID_BUREAU));

    fenetre::selection choix;
    int code = 0;
    {
        TForm1 form(choix);
        form.setWindowIcon(icone_programme());
        form.show();
        code = application.exec();
    }
    choix = {};
    return code;
}

} // namespace fenetre
