#include "mkTreeAbout.h"

#include <vcl/ShellExecute.h>

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>

#include <cstddef>

// The palette bitmap, embedded from package/resources/TMKTREEVIEW.bmp.
extern const unsigned char PaletteBitmap[];
extern const std::size_t PaletteBitmapSize;

const char* const mkTreeViewWebAddress = "https://velmora.example/mktreeview/";

namespace {
// The product name is drawn 16 pixels high whatever the screen's resolution.
constexpr int ProductNamePixels = 16;
} // namespace

TmkTreeFrmAbout::TmkTreeFrmAbout(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    // A dialog border: fixed in size, with a title and a close box only.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    QFont nameFont = ProductName->font();
    nameFont.setPixelSize(ProductNamePixels);
    ProductName->setFont(nameFont);
    // The palette's picture, with its transparent colour (the bottom-left pixel's) see-through,
    // as the palette shows it.
    const QImage picture =
        QImage::fromData(PaletteBitmap, static_cast<int>(PaletteBitmapSize), "BMP");
    QPixmap icon = QPixmap::fromImage(picture);
    if (!picture.isNull())
        icon.setMask(icon.createMaskFromColor(picture.pixelColor(0, picture.height() - 1)));
    ProgramIcon->setPixmap(icon);
    Comments->setText(QString::fromLatin1(mkTreeViewWebAddress));
    Comments->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // Centred on the screen, not on the window that opened it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TmkTreeFrmAbout::CommentsClick() {
    // What the shell makes of the address is its own business; the box stays as it is.
    ShellExecute(nullptr, "open", mkTreeViewWebAddress, "", "", SW_SHOWNORMAL);
}

bool TmkTreeFrmAbout::eventFilter(QObject* Watched, QEvent* Event) {
    // A label has no click of its own: a left button released over it is one.
    if (Watched == Comments && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton &&
        Comments->rect().contains(static_cast<QMouseEvent*>(Event)->position().toPoint())) {
        CommentsClick();
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}
