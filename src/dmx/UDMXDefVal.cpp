/*
 * Runs the dialog in which the 512 channels are edited in a grid over one model. Opening it fills
 * the model from the stored document; OK commits the open cell, checks the levels and writes the
 * document, while Cancel closes without writing. CSV import and export work on the same model, so
 * imported values reach the document only through OK.
 */
#include "dmx/UDMXDefVal.h"

#include "app/UComon.h"
#include "dmx/DmxChannelGrid.h"
#include "dmx/DmxChannelModel.h"
#include "dmx/DmxCsv.h"
#include "dmx/DmxDefaultsDocument.h"
#include "dmx/DmxValidation.h"
#include "dmx/UDMXRamp.h"
#include "platform/AtomicFile.h"
#include "platform/Guard.h"
#include "platform/GuardedConnect.h"
#include "platform/MessageService.h"
#include "platform/ui/UserActions.h"
#include "platform/ui/WindowConventions.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TFDMXDefVal::TFDMXDefVal(UComon &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("TFDMXDefVal"));
    look::applyWindowLook(this);

    m_header = look::makeHeader(this, ClientWidth, m_state.SoftwareCode);

    // Created in the order of the layout, which is the Tab order: grid, OK, Cancel.
    m_model = new DmxChannelModel(this);
    ACG_DMX_Def_Val = new DmxChannelGrid(this);
    ACG_DMX_Def_Val->setObjectName(QStringLiteral("ACG_DMX_Def_Val"));
    ACG_DMX_Def_Val->setModel(m_model);
    platform::connectGuarded(ACG_DMX_Def_Val->importAction(), &QAction::triggered, this, [this] {
        // An empty path means that the user cancelled, and nothing is read.
        if (const QString path = askForCsvFile(true); !path.isEmpty())
            Import_CSV(path);
    });
    platform::connectGuarded(ACG_DMX_Def_Val->rampAction(), &QAction::triggered, this, [this] {
        // The prompt lives only inside this handler, so its levels are read before the handler
        // returns.
        TFDMXRamp prompt(m_state, this);
        const bool accepted = prompt.exec() == QDialog::Accepted;
        ACG_DMX_Def_Val->setFocus();
        if (accepted)
            ACG_DMX_Def_Val->rampSelectedRows(prompt.firstLevel(), prompt.lastLevel());
    });
    platform::connectGuarded(ACG_DMX_Def_Val->exportAction(), &QAction::triggered, this, [this] {
        if (const QString path = askForCsvFile(false); !path.isEmpty())
            Export_CSV(path);
    });

    const look::ButtonBar bar = look::makeOkCancelBar(this, 16, 134);
    m_buttonBar = bar.bar;
    Btn_OK = bar.ok;
    Btn_Cancel = bar.cancel;
    look::onClicked(Btn_OK, this, [this] { Btn_OKClick(); });
    look::onClicked(Btn_Cancel, this, [this] { reject(); });

    // Small enough to shrink, large enough that the bands never overlap the grid's header.
    setMinimumSize(260, HeaderHeight + ButtonBarHeight + 3 * DmxChannelGrid::RowHeight);
    resize(ClientWidth, ClientHeight);
    // Qt holds back the resize event of a hidden widget until it is shown, so the controls are
    // placed here once by hand.
    placeControls();
    // Comes last because it sets texts on the header, the buttons, the model and the grid, which
    // must all exist by then.
    Set_Lang();
}

void TFDMXDefVal::Set_Lang()
{
    setWindowTitle(m_state.text(dmxdoc::TxtTitle));
    m_header.desc->setText(m_state.text(dmxdoc::TxtSubtitle));
    look::fitLabel(m_header.desc);
    look::setFittedText(Btn_OK, m_state.text(dmxdoc::TxtOk));
    look::setFittedText(Btn_Cancel, m_state.text(dmxdoc::TxtCancel));
    m_model->setHeaderTexts({m_state.text(dmxdoc::TxtChannelHeader), m_state.text(dmxdoc::TxtLevelHeader),
        m_state.text(dmxdoc::TxtMnemonicHeader)});
    ACG_DMX_Def_Val->setAccessibleName(m_state.text(dmxdoc::TxtSubtitle));
    ACG_DMX_Def_Val->setTexts(m_state.Texts);
}

void TFDMXDefVal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show is the window coming back from being minimised: keep the edits.
    if (!event->spontaneous())
        FormShow();
}

void TFDMXDefVal::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void TFDMXDefVal::placeControls()
{
    const int w = width();
    const int h = height();
    m_header.panel->setGeometry(0, 0, w, HeaderHeight);
    m_buttonBar->setGeometry(0, h - ButtonBarHeight, w, ButtonBarHeight);
    // The grid takes what the two bands leave: at the initial height of 337 it starts at 69 and is
    // 337 - 69 - 40 = 228 high.
    ACG_DMX_Def_Val->setGeometry(0, HeaderHeight, w, h - HeaderHeight - ButtonBarHeight);
}

void TFDMXDefVal::FormShow()
{
    // Nothing is kept from an earlier opening: an edit left open and every cell start again.
    ACG_DMX_Def_Val->discardOpenEditor();
    // The defaults go in first, so that every channel shows level "0" and an empty mnemonic when
    // the file does not exist or read throws before the second setChannels.
    m_model->setChannels(dmxdoc::Channels {}.channels);
    platform::runGuarded([this] {
        if (const auto stored = dmxdoc::read(m_state.DmxDefaultsFile))
            m_model->setChannels(stored->channels);
    });
    ACG_DMX_Def_Val->setCurrentIndex(m_model->index(0, DmxChannelModel::LevelColumn));
    ACG_DMX_Def_Val->scrollToTop();
    ACG_DMX_Def_Val->setFocus();
}

bool TFDMXDefVal::Controllo_dati()
{
    const std::optional<int> bad = dmxdoc::firstInvalidChannel(m_model->channels());
    if (!bad)
        return true;
    // bad is a channel number counted from 1, so it is turned into a model row first; the message
    // below names the channel number itself.
    const QModelIndex cell = m_model->index(DmxChannelModel::rowOfChannel(*bad), DmxChannelModel::LevelColumn);
    ACG_DMX_Def_Val->setCurrentIndex(cell);
    ACG_DMX_Def_Val->scrollTo(cell);
    platform::messages().showError(dmxdoc::rowErrorMessage(m_state.Texts, *bad));
    ACG_DMX_Def_Val->setFocus();
    return false;
}

void TFDMXDefVal::Btn_OKClick()
{
    // Text still in an open cell editor is not in the model yet, and both the check and the write
    // take their values from the model.
    ACG_DMX_Def_Val->commitOpenEditor();
    if (!Controllo_dati())
        return;
    // When write throws, accept is not reached, so the dialog stays open with the edits.
    dmxdoc::write(m_state.DmxDefaultsFile, m_model->channels(), m_state.ProjectDir);
    accept();
}

bool TFDMXDefVal::Import_CSV(const QString &path)
{
    ACG_DMX_Def_Val->commitOpenEditor();
    // Read in full before the model is touched: a refused file returns below, and a file that
    // cannot be read throws from here.
    const dmxcsv::Result read = dmxcsv::readFile(path);
    if (const auto *failure = std::get_if<dmxcsv::Failure>(&read)) {
        platform::messages().showError(dmxcsv::message(m_state.Texts, *failure));
        ACG_DMX_Def_Val->setFocus();
        return false;
    }
    QList<dmxgrid::Cell> cells;
    // Each row gives two cells, so a file of 3 rows changes at most 6; channels that the file does
    // not name get no cell and keep their values. All cells go to the model in one call, which
    // makes the import a single undo step.
    for (const dmxcsv::Row &row : std::get<QList<dmxcsv::Row>>(read)) {
        const int r = DmxChannelModel::rowOfChannel(row.channel);
        cells.append({r, DmxChannelModel::LevelColumn, row.level});
        cells.append({r, DmxChannelModel::MnemonicColumn, row.mnemonic});
    }
    m_model->edit(cells);
    ACG_DMX_Def_Val->setFocus();
    return true;
}

void TFDMXDefVal::Export_CSV(const QString &path)
{
    // The levels are not checked here, unlike on OK: a bad one is exported as typed, and
    // Import_CSV would refuse that file.
    ACG_DMX_Def_Val->commitOpenEditor();
    platform::replaceFile(path, dmxcsv::toCsv(m_model->channels()));
}

QString TFDMXDefVal::askForCsvFile(bool forImport)
{
    QString caption = (forImport ? ACG_DMX_Def_Val->importAction() : ACG_DMX_Def_Val->exportAction())->text();
    // The ellipsis belongs to the menu entry that opens the dialog, not to the dialog's title.
    if (caption.endsWith(u'\u2026'))
        caption.chop(1);
    QFileDialog chooser(
        this, caption, m_state.ProjectDir, m_state.text(dmxdoc::TxtCsvFiles) + QStringLiteral(" (*.csv *.txt)"));
    chooser.setObjectName(QStringLiteral("CsvFileDialog"));
    if (forImport) {
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        chooser.setFileMode(QFileDialog::ExistingFile);
    } else {
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets .csv, which the filter above also shows.
        chooser.setDefaultSuffix(QStringLiteral("csv"));
        chooser.selectFile(QStringLiteral("DMX_Default_Values.csv"));
    }
    const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
    // The focus goes back to the grid whether a file was chosen or not.
    ACG_DMX_Def_Val->setFocus();
    return chosen ? chooser.selectedFiles().first() : QString();
}
