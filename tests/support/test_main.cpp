// Test programs run real widgets on the offscreen platform, with their own
// per-user configuration folder so no test touches the user's files.
#include "platform/db/connection.h"
#include "platform/print/surface.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Each test is a firm session of its own: the server connections it kept
// close when it ends.
class SesionPorPrueba : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override { db::Connection::closeKept(); }
};

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    // MOSTRADOR_TEST_SCREEN=WxH: one offscreen screen of that size at 96 dpi,
    // its windows without frames, so a maximised one covers it exactly.
    const QByteArray pantalla = qgetenv("MOSTRADOR_TEST_SCREEN");
    if (!pantalla.isEmpty()) {
        const QList<QByteArray> lados = pantalla.split('x');
        if (lados.size() != 2 || lados[0].toInt() <= 0 || lados[1].toInt() <= 0) {
            std::fprintf(stderr, "MOSTRADOR_TEST_SCREEN must read WxH, not %s\n", pantalla.constData());
            return 2;
        }
        const QString ruta = configHome.filePath(QStringLiteral("pantalla.json"));
        QFile fichero(ruta);
        if (!fichero.open(QIODevice::WriteOnly))
            return 2;
        fichero.write(QByteArray(R"({"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": )") + lados[0] +
                      R"(, "height": )" + lados[1] + R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}], "windowFrameMargins": false})");
        fichero.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + ruta.toLocal8Bit());
    }
    QApplication app(argc, argv);
    print::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SesionPorPrueba);
    return RUN_ALL_TESTS();
}
