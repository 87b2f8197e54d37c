#include "shell/UAbout.h"

#include "app/Product.h"
#include "app/UComon.h"
#include "platform/UrlOpener.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/Palette.h"
#include "platform/ui/PictureButtons.h"
#include "platform/ui/ProductPicture.h"
#include "platform/ui/UserActions.h"
#include "platform/ui/WindowConventions.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int ClientWidth = 406;
// The box's own content; the folder lines follow below it.
constexpr int ContentHeight = 148;
constexpr int FolderLineHeight = 15;
constexpr int FolderCaptionLeft = 32;
constexpr int FolderLeft = 128;
constexpr int Margin = 8;

// A folder line: the caption, and the path, elided in the middle where it is too long (the
// tooltip and the accessible name always hold all of it).
QLabel *addFolderLine(QWidget *box, const char *name, int top, const QString &caption, const QString &folder)
{
    QLabel *captionLabel = look::makeLabel(box, name, QPoint(FolderCaptionLeft, top), caption);
    captionLabel->setObjectName(captionLabel->objectName() + QStringLiteral("_Caption"));
    const QString path = QDir::toNativeSeparators(folder);
    QLabel *label = look::makeLabel(box, name, QPoint(FolderLeft, top));
    label->setText(label->fontMetrics().elidedText(path, Qt::ElideMiddle, ClientWidth - FolderLeft - Margin));
    label->setToolTip(path);
    label->setAccessibleName(caption + path);
    look::fitLabel(label);
    return label;
}

} // namespace

TFAbout::TFAbout(const UComon &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("TFAbout"));
    setWindowTitle(QStringLiteral("About..."));
    look::setFixedDialogFlags(this);
    look::applyWindowLook(this);
    look::setTextColour(this, look::DarkInk);

    // The picture and the web address both open the maker's page; the address is the link
    // the keyboard reaches.
    Image2 = look::makeLinkLabel(this, "Image2", QRect(32, 24, 81, 81), [this] { Label4Click(); });
    Image2->setScaledContents(true);
    Image2->setClickablePicture(productPicture(81));
    Image2->setAccessibleName(QStringLiteral("EtherNet/IP / DMX - Converter"));

    Label1 = look::makeLabel(this, "Label1", QPoint(128, 24), QStringLiteral("Software Veltrano "));
    QFont bold = Label1->font();
    bold.setPixelSize(13);
    bold.setBold(true);
    Label1->setFont(bold);
    look::fitLabel(Label1);
    Label2 = look::makeLabel(this, "Label2", QPoint(128, 39));
    Label6 = look::makeLabel(this, "Label6", QPoint(128, 62), QStringLiteral("Software Code : "));
    Label9 = look::makeLabel(this, "Label9", QPoint(240, 62));
    Label3 = look::makeLabel(this, "Label3", QPoint(128, 77), QStringLiteral("Version :"));
    Label10 = look::makeLabel(this, "Label10", QPoint(240, 77));
    Label8 = look::makeLabel(this, "Label8", QPoint(128, 93), QStringLiteral("Document Code :"));
    Label12 = look::makeLabel(this, "Label12", QPoint(240, 93));

    LbButton1 = look::makePictureButton(this, "LbButton1", QRect(32, 115, 81, 22), look::Icon::Ok);
    LbButton1->setText(QStringLiteral("OK"));
    LbButton1->setDefault(true);
    look::onClicked(LbButton1, this, [this] { accept(); });

    // The maker's web address, a link in look; it stays inside the box whatever its length.
    Label4 = look::makeLinkLabel(this, "Label4", QRect(297, 131, 0, 0), [this] { Label4Click(); });
    Label4->setLink(product::homePageUrl(state.MakerHost).toString(), state.MakerHost);
    look::fitLabel(Label4);
    Label4->move(std::min(297, ClientWidth - 8 - Label4->width()), 131);

    // Which folders this copy uses: its own files, and the maker's of an installed copy.
    int bottom = ContentHeight;
    L_Data_Dir = addFolderLine(this, "L_Data_Dir", bottom, QStringLiteral("Data folder : "), state.DataDir);
    bottom += FolderLineHeight;
    if (!state.MakerDataDir.isEmpty()) {
        L_Maker_Dir
            = addFolderLine(this, "L_Maker_Dir", bottom, QStringLiteral("Maker's files : "), state.MakerDataDir);
        bottom += FolderLineHeight;
    }
    m_clientHeight = bottom + Margin;
    setFixedSize(ClientWidth, m_clientHeight);
}

void TFAbout::showEvent(QShowEvent *event)
{
    // Fixed English texts: the About box does not follow the language.
    Label2->setText(product::SoftwareDescription);
    Label9->setText(product::SoftwareCode);
    Label10->setText(product::Version);
    Label12->setText(product::DocumentCode);
    for (QLabel *l : {Label2, Label9, Label10, Label12})
        look::fitLabel(l);
    setFixedSize(ClientWidth, m_clientHeight);
    QDialog::showEvent(event);
}

void TFAbout::Label4Click()
{
    platform::urlOpener().open(product::homePageUrl(m_state.MakerHost));
}
