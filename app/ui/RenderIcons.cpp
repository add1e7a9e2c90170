// Renders the application icon into a hicolor icon tree at build time:
//   kavo_render_icons <folder> <size>...
// writes <folder>/<size>x<size>/apps/dk.quorrel.kavovoice.png for each size.
#include "app/ui/BrandPainter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: kavo_render_icons <folder> <size>...\n";
        return 2;
    }
    // Drawing into images needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::cerr << "kavo_render_icons: not a size: " << argv[i] << '\n';
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(folder) || !kavo::BrandPainter::appIcon(size).save(
                                          folder + QStringLiteral("/dk.quorrel.kavovoice.png"))) {
            std::cerr << "kavo_render_icons: cannot write " << folder.toStdString() << '\n';
            return 1;
        }
    }
    return 0;
}
