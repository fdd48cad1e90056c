// The editor window's controls, made once when the window is loaded.

#include "controls/DblVSlider.h"
#include "controls/RKnob.h"
#include "controls/Skin.h"
#include "controls/SkinButton.h"
#include "controls/VSlider.h"
#include "controls/WinColour.h"
#include "editor/ClickImage.h"
#include "editor/EditForm.h"
#include "editor/EditorPictures.h"
#include "editor/PatchNameCodec.h"
#include "editor/RuleLine.h"
#include "editor/TwipsPlace.h"
#include "shell/ScreenTwips.h"
#include "shell/WheelNotches.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>
#include <QWhatsThis>

#include <algorithm>

namespace rw {

namespace {

constexpr int WindowWidth = 8655;
constexpr int WindowHeight = 5025;

QString Colours(int32_t text, int32_t back) {
    return QString("color: %1; background: %2;")
        .arg(FromWinColour(text).name(), FromWinColour(back).name());
}

QLabel* Picture(QWidget* parent, const char* name, QRect twips) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    SetTwipsRect(l, twips.x(), twips.y(), twips.width(), twips.height());
    return l;
}

QLabel* Text(QWidget* parent, const QString& name, QRect twips, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(align);
    SetTwipsRect(l, twips.x(), twips.y(), twips.width(), twips.height());
    return l;
}

QFrame* Frame(QWidget* parent, const char* name, QRect twips) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    SetTwipsRect(f, twips.x(), twips.y(), twips.width(), twips.height());
    return f;
}

// An edit of the name box puts in only characters the units' name field holds (codes
// 32 to 125, "»" and "«"); the characters it keeps may be any the name held.
class NameValidator : public QValidator {
  public:
    NameValidator(const EditorState& state, QObject* parent) : QValidator(parent), state_(state) {}
    State validate(QString& input, int&) const override {
        return TypedNameAllowed(input.toStdU32String(), state_.WorkData, state_.PatchFormat)
                   ? Acceptable
                   : Invalid;
    }

  private:
    const EditorState& state_;
};

} // namespace

EditForm::EditForm(MidiTransport* midi, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), midi_(midi) {
    setObjectName("EditForm");
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FromWinColour(0x808080));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // The captions are laid out for a small, narrow font: 915 twips hold a parameter name.
    QFont small = font();
    small.setPointSizeF(7);
    small.setStretch(QFont::Condensed);
    setFont(small);
    resize(TwipsToPixelsX(WindowWidth), TwipsToPixelsY(WindowHeight));
    textWidth_ = [this](const QString& text) {
        return fontMetrics().horizontalAdvance(text) * TwipsPerPixelX();
    };

    s_.Updating = false;
    s_.NameBusy = false;
    CreateFrame();
    CreateBlockRow();
    CreatePage();
    CreateTypeRow();
    CreateMaster();
    CreateGroups();
    // The type row's and the master page's frames begin above the row frame's lower edge,
    // where the block buttons end: the row lies over them, so every button shows whole.
    buttonFrame_->raise();
    // A turn anywhere in the window, over a list too, steps the control last hovered.
    RouteWheel(*this, [this](int notches) { Scroll(notches); });
    s_.CurveH = 2340 / TwipsPerPixelY();
    s_.CurveW = 1065 / TwipsPerPixelX();
    s_.CurvePts = {{{0, 0}, {s_.CurveW, 0}, {s_.CurveW, 0}, {0, 0}}};
}

void EditForm::CreateFrame() {
    frame_[0] = Picture(this, "TopImage", {375, 0, 7905, 375});
    frame_[1] = Picture(this, "BottomImage", {375, 4650, 7905, 375});
    frame_[2] = Picture(this, "LeftImage", {0, 0, 375, 5025});
    frame_[3] = Picture(this, "RightImage", {8280, 0, 375, 5025});
    pictures_ = {{frame_[0], EditorPicture::FrameTop},
                 {frame_[1], EditorPicture::FrameBottom},
                 {frame_[2], EditorPicture::FrameLeft},
                 {frame_[3], EditorPicture::FrameRight}};

    QLabel* title = Text(this, "FxSelLabel0", {1440, 60, 5745, 270}, Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(Colours(0xFFFFFF, 0x404040));
    title->installEventFilter(this);
    fxSelLabel_[0] = title;

    const struct {
        Button49x21*& button;
        const char* name;
        const char* caption;
        int left;
    } buttons[] = {{restore_, "Restore", "Restore", 1110},
                   {gtEdit_, "GTEdit", "GT Edit", 1890},
                   {save_, "Save", "Exit", 6000},
                   {cancel_, "Cancel", "Cancel", 6780}};
    for (const auto& b : buttons) {
        b.button = new Button49x21(this);
        b.button->setObjectName(b.name);
        b.button->SetButtonText(b.caption);
        b.button->move(TwipsToPixelsX(b.left), TwipsToPixelsY(30));
    }
    restore_->setWhatsThis("Restore: throws away every change made since the patch was opened.");
    gtEdit_->setWhatsThis("GT Edit: the unit's pedals step through and set the knobs.");
    save_->setWhatsThis("Exit: keeps the changes in the patch set and closes the editor.");
    cancel_->setWhatsThis("Cancel: closes the editor and puts the unit back to the stored patch.");
    connect(restore_, &Button49x21::Click, this, &EditForm::Restore_Click);
    connect(save_, &Button49x21::Click, this, &EditForm::Save_Click);
    connect(cancel_, &Button49x21::Click, this, &EditForm::Cancel_Click);
    connect(gtEdit_, &Button49x21::Click, this, &EditForm::GTEdit_Click);

    led_ = Text(this, "LED", {2640, 30, 120, 120}, Qt::AlignCenter);
    led_->setStyleSheet("background: #ff0000; border: 1px solid #400000;");
    led_->hide();
    ledTimer_ = new QTimer(this);
    ledTimer_->setObjectName("LEDTimer");
    ledTimer_->setInterval(600);
    connect(ledTimer_, &QTimer::timeout, this, &EditForm::LEDTimer_Timer);

    image2_ = new ClickImage(this);
    image2_->setObjectName("Image2");
    SetTwipsRect(image2_, 7590, 75, 240, 240);
    pictures_.push_back({image2_, EditorPicture::HelpIcon});
    connect(image2_, &ClickImage::Clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
}

void EditForm::CreateBlockRow() {
    buttonFrame_ = Frame(this, "ButtonFrame", {375, 420, 7905, 435});
    QFont small = font();
    small.setPointSizeF(6.75);
    for (int i = 0; i < 15; ++i) {
        auto* b = new ClickImage(buttonFrame_);
        b->setObjectName(QString("OnOff2_%1").arg(i));
        SetTwipsRect(b, 120 + 510 * i, 180, 495, 225);
        b->setWhatsThis("A block of the patch: click to show its page, click again to switch "
                        "it on or off.");
        connect(b, &ClickImage::Clicked, this, [this, i] { OnOff2_Click(int16_t(i)); });
        onOff2_[std::size_t(i)] = b;
        // The caption is the block's tab as much as the lamp under it: a click on it shows
        // the block's page. Only the lamp switches the block shown.
        auto* caption = new ClickImage(buttonFrame_);
        caption->setObjectName(QString("FxSelLabel%1").arg(i + 1));
        caption->setAlignment(Qt::AlignCenter);
        SetTwipsRect(caption, 120 + 510 * i, 0, 495, 210);
        caption->setFont(small);
        connect(caption, &ClickImage::Clicked, this, [this, i] {
            if (i != s_.CurFx) OnOff2_Click(int16_t(i));
        });
        fxSelLabel_[std::size_t(i + 1)] = caption;
    }
}

void EditForm::CreatePage() {
    fxFrame_ = Frame(this, "FXFrame", {390, 840, 7875, 3720});
    backImage_ = Text(fxFrame_, "BackImage", {30, 120, 7815, 3570}, Qt::AlignLeft | Qt::AlignTop);
    backImage_->setMouseTracking(true);
    backImage_->installEventFilter(this);
    const QPoint corners[] = {{90, 180}, {90, 1620}, {2655, 1620}, {2655, 180}};
    for (int i = 0; i < 4; ++i) {
        corners_[std::size_t(i)] = Picture(fxFrame_, qPrintable(QString("Image1_%1").arg(i)),
                                           {corners[i].x(), corners[i].y(), 90, 90});
        pictures_.push_back({corners_[std::size_t(i)], EditorPicture::CornerMark});
    }
    for (int i = 0; i < 13; ++i) {
        knobLabels_[std::size_t(i)] =
            Text(fxFrame_, QString("Label1_%1").arg(i), {0, 0, 915, 240}, Qt::AlignCenter);
        auto* k = new RKnob(fxFrame_);
        k->setObjectName(QString("RKnob1_%1").arg(i));
        connect(k, &RKnob::Change, this, [this, i](int32_t v) { RKnob1_Change(int16_t(i), v); });
        connect(k, &RKnob::MouseMove, this, [this, k] { wheelKnob_ = k; });
        knobs_[std::size_t(i)] = k;
    }
    for (int i = 0; i < 3; ++i) {
        sliderLabels_[std::size_t(i)] =
            Text(fxFrame_, QString("Label3_%1").arg(i), {0, 0, 915, 240}, Qt::AlignCenter);
        auto* v = new VSlider(fxFrame_);
        v->setObjectName(QString("VSlider1_%1").arg(i));
        connect(v, &VSlider::Change, this,
                [this, i](int16_t x) { VSlider1_Change(int16_t(i), x); });
        connect(v, &VSlider::MouseMove, this, [this, v] { wheelSlider_ = v; });
        sliders_[std::size_t(i)] = v;
    }
    for (int i = 0; i < 4; ++i) {
        headings_[std::size_t(i)] =
            Text(fxFrame_, QString("Label2_%1").arg(i), {0, 0, 600, 195}, Qt::AlignCenter);
        for (int side : {i, i + 10}) {
            auto* r = new RuleLine(fxFrame_);
            r->setObjectName(QString("Line1_%1").arg(side));
            headingRules_[std::size_t(side)] = r;
        }
        auto* v = new RuleLine(fxFrame_);
        v->setObjectName(QString("Line2_%1").arg(i));
        vRules_[std::size_t(i)] = v;
    }
    hRule_ = new RuleLine(fxFrame_);
    hRule_->setObjectName("Line3");
    for (int i = 0; i < 5; ++i) {
        auto* c = new QComboBox(fxFrame_);
        c->setObjectName(QString("Combo%1").arg(i + 1));
        combos_[std::size_t(i)] = c;
    }
    // Trigger, source, the target lists, the target range, the source range (its
    // caption turns to "Target" on the GT-6 EXP page), then the GT-6 EXP pedal's own.
    const std::array<const char*, 10> captions = {
        "Trigger", "Source", "Target", "Parameter", "Target",
        "Range",   "Source", "Range",  "EXP Pedal", "EXP Pedal Switch"};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        assLabels_[i] = Text(fxFrame_, QString("AssLabel%1").arg(i), {0, 0, 1800, 240},
                             Qt::AlignLeft | Qt::AlignVCenter);
        assLabels_[i]->setText(captions[i]);
    }
    dblSlider1_ = new DblVSlider(fxFrame_);
    dblSlider1_->setObjectName("DblVSlider1");
    // Narrow value boxes, clear of the marker line that carries on the page's rule.
    dblSlider1_->SetLabelWidth(0);
    dblSlider2_ = new DblVSlider(fxFrame_);
    dblSlider2_->setObjectName("DblVSlider2");
    connect(dblSlider1_, &DblVSlider::Change, this, &EditForm::DblVSlider1_Change);
    connect(dblSlider2_, &DblVSlider::Change, this, &EditForm::DblVSlider2_Change);
    // Only a user's choice: the lists filled or selected by code call their handlers.
    const std::array<void (EditForm::*)(), 5> clicks = {
        &EditForm::Combo1_Click, &EditForm::Combo2_Click, &EditForm::Combo3_Click,
        &EditForm::Combo4_Click, &EditForm::Combo5_Click};
    for (std::size_t i = 0; i < clicks.size(); ++i)
        connect(combos_[i], &QComboBox::activated, this, clicks[i]);
    for (DblVSlider* d : {dblSlider1_, dblSlider2_})
        connect(d, &DblVSlider::MouseMove, this, [this, d] { wheelDblSlider_ = d; });
    picture1_ = Text(fxFrame_, "Picture1", {0, 0, 1080, 2355}, Qt::AlignLeft | Qt::AlignTop);
    for (QWidget* w : fxFrame_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool kept =
            w == backImage_ || std::find(corners_.begin(), corners_.end(), w) != corners_.end();
        if (!kept) w->hide();
    }
}

void EditForm::CreateTypeRow() {
    subFxFrame_ = Frame(this, "SubFxFrame", {390, 765, 7875, 405});
    QFont small = font();
    small.setPointSizeF(6.75);
    for (int i = 0; i < 10; ++i) {
        auto* box = new ClickImage(subFxFrame_);
        box->setObjectName(QString("SubFxImage%1").arg(i));
        SetTwipsRect(box, 420 + 720 * i, 150, 195, 195);
        connect(box, &ClickImage::Clicked, this, [this, i] { subFxChecks_->ClickOn(int16_t(i)); });
        subFxImages_[std::size_t(i)] = box;
        QLabel* l = Text(subFxFrame_, QString("SubFxLabel%1").arg(i),
                         {660 + 720 * i, 150, 435, 195}, Qt::AlignLeft | Qt::AlignVCenter);
        // Their colours come with the first family the row shows: a style sheet set
        // here as well would be built once more for nothing.
        l->setFont(small);
        subFxLabels_[std::size_t(i)] = l;
    }
    leftScroll_ = new ClickImage(subFxFrame_);
    leftScroll_->setObjectName("LeftScroll");
    SetTwipsRect(leftScroll_, 90, 150, 195, 195);
    pictures_.push_back({leftScroll_, EditorPicture::ArrowLeft});
    rightScroll_ = new ClickImage(subFxFrame_);
    rightScroll_->setObjectName("RightScroll");
    SetTwipsRect(rightScroll_, 7590, 150, 195, 195);
    pictures_.push_back({rightScroll_, EditorPicture::ArrowRight});
    connect(leftScroll_, &ClickImage::Clicked, this, &EditForm::LeftScroll_Click);
    connect(rightScroll_, &ClickImage::Clicked, this, &EditForm::RightScroll_Click);
    subFxFrame_->hide();

    subFxChecks_ = new cCheckRadio(this);
    subFxChecks_->MyForm(this);
    subFxChecks_->SetMyImages({subFxImages_.begin(), subFxImages_.end()});
    subFxChecks_->SetMyTexts({subFxLabels_.begin(), subFxLabels_.end()});
    // The row knows all its boxes from the start, so the first family hides those it
    // does not use.
    subFxChecks_->SetStyle(10, 720, 0);
    connect(subFxChecks_, &cCheckRadio::Click, this, &EditForm::SubFxChecks_Click);
    s_.SubFxStyle = -1;
}

void EditForm::CreateMaster() {
    masterFrame_ = Frame(this, "MasterFrame", {390, 765, 7875, 1665});
    // The name box shows the frame's font in a fixed-pitch face.
    nameFont_ = masterFrame_->font();
    nameFont_->setFamily("DejaVu Sans Mono");
    nameFont_->setStyleHint(QFont::Monospace);
    nameFont_->setPointSizeF(8.25);
    // A line edit lays out its text as soon as it is made and again with every new font,
    // and its first layout in a font loads that font. So the name box is made apart, in
    // the font the program's windows have loaded already, keeps that one when it joins
    // the frame, and takes its own when the window is first shown: the hidden editor
    // made while the program starts loads no font.
    nameEntry_ = new QLineEdit;
    QFont loaded = nameEntry_->font();
    loaded.setResolveMask(QFont::AllPropertiesResolved);
    nameEntry_->setFont(loaded);
    nameEntry_->setParent(masterFrame_);
    nameEntry_->setObjectName("NameEntry");
    nameEntry_->setMaxLength(11);
    nameEntry_->setValidator(new NameValidator(s_, nameEntry_));
    SetTwipsRect(nameEntry_, 5940, 1170, 1800, 300);
    CreateChain();
    connect(nameEntry_, &QLineEdit::textChanged, this, &EditForm::NameEntry_Change);
    masterFrame_->hide();
}

// The eleven page groups: boxes, labels and caption, and their style.
void EditForm::CreateGroups() {
    static const char* const names[SwitchGroupCount] = {"1a", "1b", "1c", "2a", "2b", "3a",
                                                        "3b", "4a", "4b", "5a", "5b"};
    for (int g = 0; g < SwitchGroupCount; ++g) {
        const int n = GroupBoxes(g);
        std::vector<QLabel*> boxes, labels;
        for (int i = 0; i < n; ++i) {
            auto* box = new ClickImage(fxFrame_);
            box->setObjectName(QString("CImage%1_%2").arg(names[g]).arg(i));
            SetTwipsRect(box, 0, 0, 195, 195);
            box->hide();
            connect(box, &ClickImage::Clicked, this,
                    [this, g, i] { groups_[std::size_t(g)]->ClickOn(int16_t(i)); });
            boxes.push_back(box);
        }
        // Single boxes have one label; the others a label per box, then the caption.
        const int count = n == 1 ? 1 : n + 1;
        for (int i = 0; i < count; ++i) {
            const int index = n == 1 ? 0 : (i + 1) % (n + 1);
            QLabel* l = Text(fxFrame_, QString("Clabel%1_%2").arg(names[g]).arg(index),
                             {0, 0, n == 1 ? 1500 : 1200, 195}, Qt::AlignLeft | Qt::AlignVCenter);
            l->hide();
            labels.push_back(l);
            groupLabels_.push_back(l);
        }
        auto* group = new cCheckRadio(this);
        group->MyForm(this);
        group->SetMyImages(boxes);
        group->SetMyTexts(labels);
        if (n == 1)
            group->SetStyle(1, 720, 210);
        else
            group->SetStyle(int16_t(n), 0, 210);
        groups_[std::size_t(g)] = group;
        connect(group, &cCheckRadio::Click, this, [this, g](int16_t i) { CheckGroup_Click(g, i); });
        groupCaptions_[std::size_t(g)] = labels.back();
    }
}

QPixmap EditForm::CheckImage(int i) const {
    static const int states[4] = {0, BoxTicked, BoxTicked | BoxDisabled, BoxDisabled};
    return SkinPixmap(SkinKind::Box, states[i & 3], 0, {195, 195}, TwipsPerPixelX(),
                      devicePixelRatioF());
}

} // namespace rw
