// The window in a Wayland session without X: the platform the program chooses,
// and the outer size kept as designed though the compositor picks the place.
#include "window/qt/TForm1.hpp"
#include "window/qt/programme.hpp"

#include <QWindow>
#include <QtTest>

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void tailleExterieure() {
        QCOMPARE(QGuiApplication::platformName(), QString("wayland"));
        fenetre::selection choix;
        fenetre::TForm1 form(choix);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, 600000));
        QTRY_COMPARE_WITH_TIMEOUT(form.frameGeometry().size(), QSize(785, 165), 600000);
    }
};

int main(int argc, char** argv) {
    if (!fenetre::preparer_affichage()) {
        return 2;
    }
    QApplication application(argc, argv);
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "wayland_test.moc"
