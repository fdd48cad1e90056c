// The control gallery: every control in every state on three kinds of host window.
//   rigwright_gallery                      shows the windows
//   rigwright_gallery --screenshot FILE    grabs them into one PNG and ends

#include "Hosts.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <vector>

namespace {

// The windows one under the other, each under its title.
QImage Compose(const std::vector<QWidget*>& hosts) {
    constexpr int Title = 22;
    constexpr int Gap = 10;
    // The height starts with one gap and each window adds its title, itself and another gap, which
    // leaves a margin above the first and below the last.
    int width = 0, height = Gap;
    for (QWidget* host : hosts) {
        width = std::max(width, host->width());
        height += Title + host->height() + Gap;
    }
    // The image is allocated in device pixels but drawn on in logical ones, so grabs keep their
    // sharpness on a scaled screen. The first window's ratio serves for all, and the list must not
    // be empty.
    const qreal ratio = hosts.front()->devicePixelRatioF();
    QImage image(QSize(width + 2 * Gap, height) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x60, 0x62, 0x68));
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    int y = Gap;
    for (QWidget* host : hosts) {
        p.drawText(QRect(Gap, y, width, Title), Qt::AlignVCenter, host->windowTitle());
        y += Title;
        p.drawPixmap(Gap, y, host->grab());
        y += host->height() + Gap;
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::vector<QWidget*> hosts = {gallery::MakeEditorHost(),
                                         gallery::MakePictureDialogHost(),
                                         gallery::MakePlainDialogHost()};
    const QStringList args = app.arguments();
    // -1 when the option is absent, in which case the windows stay up until closed.
    const qsizetype shot = args.indexOf(QStringLiteral("--screenshot"));
    int y = 0;
    for (QWidget* host : hosts) {
        host->move(0, y);
        host->show();
        y += host->frameGeometry().height() + 20;
    }
    if (shot < 0) return app.exec();
    // Exit code 2 means a missing file name, 1 a picture that could not be written.
    if (shot + 1 >= args.size()) {
        std::fprintf(stderr, "--screenshot needs a file name\n");
        return 2;
    }
    const QString file = args.at(shot + 1);
    // The delay gives the windows time to appear before they are grabbed. Capturing locals by
    // reference works because main is still inside exec when the timer fires.
    QTimer::singleShot(200, [&] {
        const bool saved = Compose(hosts).save(file);
        if (!saved) std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
