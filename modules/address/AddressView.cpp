/*
 * Shows one address card in a window and stores it. Init builds the form and calls ShowRecord,
 * which loads the record into m_card and the fields; edits pass through SetModified into m_state,
 * and SaveRecord gathers fields and pages for m_data to store. Change notices arrive in
 * OnAdviseData and may refresh, reload or close the card. m_loading and m_readingPending keep text
 * set by the program from counting as edits. Whatever waits for the user must test m_closed
 * afterwards, as a notice can close the card meanwhile.
 */
#include "AddressView.h"

#include "AddressAppInfo.h"
#include "APButton.h"
#include "AddressCardCommands.h"
#include "AdviseMessages.h"
#include "CategoryClassDialog.h"
#include "CategoryEditDialog.h"
#include "CodePage.h"
#include "ColorRef.h"
#include "CommandFrame.h"
#include "DatabaseTitle.h"
#include "FaceWnd.h"
#include "FreeItemNameDialog.h"
#include "FreeItemPage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "LinkListControl.h"
#include "MsgId.h"
#include "OfficePage.h"
#include "Ostra.h"
#include "PIMBalloon.h"
#include "PIMButton.h"
#include "PIMDropData.h"
#include "PIMList.h"
#include "PersonalPage.h"
#include "PimEdit.h"
#include "QuenbyApp.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowClosing.h"
#include "WindowMessages.h"
#include "WaitCursor.h"
#include "WindowStyles.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace {

constexpr int32_t kNotifyMask = 0xA340;
constexpr UINT kHostControlId = 1042;
constexpr UINT kLinkListId = 1065;
constexpr int kTabHeight = 21;

// The form's fixed parts, in pixels.
constexpr int kFormWidth = 347;
constexpr int kPageAreaTop = 104;
constexpr int kPageAreaHeight = 308;
constexpr int kLinksHeight = 36;


// The index is the page number that Page, ShowPage and TabRect use, so captions, colours and pages
// must keep one order.
const char* const kTabCaptions[3] = {"会　　社", "個　　人", "そ の 他"};
// The pages' colours of the application's address base colours.
const int kTabColours[3] = {2, 1, 3};

// The secret button's two faces: an open padlock (up) and a closed one
// (down); a secret card shows them the other way round.
QPixmap SecretPicture(bool closed) {
  QImage image(20, 20, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(80, 80, 80), 2));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, so 180 * 16 draws the upper half circle. The
  // open shackle sits 4 pixels further right and 1 higher than the closed one.
  if (closed)
    p.drawArc(QRectF(5, 2, 10, 12), 0, 180 * 16);
  else
    p.drawArc(QRectF(9, 1, 10, 12), 0, 180 * 16);
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(closed ? QColor(200, 150, 40) : QColor(210, 210, 210));
  p.drawRect(QRectF(3.5, 8.5, 13, 10));
  return QPixmap::fromImage(image);
}

QImage DragHandlePicture() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(QColor(250, 250, 235));
  p.drawRect(1, 3, 13, 10);
  p.drawLine(3, 6, 11, 6);
  p.drawLine(3, 9, 9, 9);
  return image;
}

}  // namespace

CAddressView::CAddressView(CCommandFrame* frame)
    : CDatabaseWindowView(frame, {.title = "アドレス", .dashedTitle = false, .windowKind = WindowKind_AddressCard}) {}

CAddressView::~CAddressView() {
  // The subscriptions set in ShowRecord are taken back here, while m_obj still exists.
  if (m_obj) {
    m_obj->DelAdviseCategory();
    m_obj->DelAdviseFree();
  }
  // Deleted in the body, which runs before any member is destroyed, because the list was created
  // with m_obj.
  delete m_links;
  m_links = nullptr;
}

// The order matters: StartView comes first, and the form and link list must exist before
// ShowRecord fills them. Returning false means that no card window opens.
bool CAddressView::Init() {
  if (!StartView(kHostControlId, kNotifyMask, {})) return false;
  const int32_t db = m_db;
  const int32_t id = m_ostra->GetRecordId();
  BuildForm();
  m_links = new CPIMList;
  if (!m_links->Create(m_obj.get(), db, this, QRect(0, 0, 100, kLinksHeight), kLinkListId, WS_VISIBLE, 0)) {
    CModalBracket bracket(*m_ostra);
    VAVARaraze(this).ErrorMessageBoxDec(61447, 0, 18510000);
    return false;
  }
  m_links->setObjectName(QStringLiteral("links"));
  m_links->setToolTip(QStringLiteral("リンクデータ"));
  MakeLinkControl();
  m_secretMode = m_ostra->GetSecretMode(db);

  // The page area: at least what the largest page needs below its tabs.
  QSize pages(kFormWidth - 8, kPageAreaHeight - kTabHeight);
  for (CAddressPageBase* page : {static_cast<CAddressPageBase*>(m_office), static_cast<CAddressPageBase*>(m_personal),
                                 static_cast<CAddressPageBase*>(m_free)}) {
    page->InitPage(GetPartsApp(), m_ostra, this);
    // Width and height grow separately, so one common size fits all three pages. The least is 347
    // - 8 = 339 by 308 - 21 = 287.
    pages = pages.expandedTo(page->minimumSizeHint());
  }
  const int width = pages.width() + 8;
  m_pageArea = QRect(4, kPageAreaTop, pages.width(), pages.height() + kTabHeight);
  for (CAddressPageBase* page : {static_cast<CAddressPageBase*>(m_office), static_cast<CAddressPageBase*>(m_personal),
                                 static_cast<CAddressPageBase*>(m_free)}) {
    // Each page begins 21 pixels below the top of the area; the strip above it is left for the
    // tabs, which paintEvent draws.
    page->setGeometry(m_pageArea.adjusted(0, kTabHeight, 0, 0));
    page->hide();
  }
  // All that follows is placed from the bottom of the page area, so a taller page pushes the
  // links, the check line and the window's height down.
  const int linksTop = m_pageArea.bottom() + 8;
  m_linkIcon->setGeometry(4, linksTop + 4, 22, 28);
  m_links->setGeometry(33, linksTop, width - 37, kLinksHeight);
  const int lineTop = linksTop + kLinksHeight + 6;
  m_check->setGeometry(2, lineTop, 52, 18);
  m_checkText->setGeometry(56, lineTop, 130, 18);
  m_entryText->setGeometry(width - 160, lineTop, 154, 18);
  m_secret->move(width - 34, 6);
  setFixedSize(width, lineTop + 22);
  ShowPage(0);

  m_balloon = std::make_unique<CPIMBalloon>();
  m_balloon->Create(this, GetPartsApp()->GetAppFont(1));
  m_balloon->SetOffset(QPoint(0, 36), 6);
  setMouseTracking(true);

  m_face->show();
  // Kept for mousePressEvent, which starts the same drag for a press that reaches the form within
  // the handle's place.
  m_handleArea = m_handle->geometry();
  m_ostra->SetRecordId(id);
  // When the record cannot be loaded, either the window does not open at all or it goes on as an
  // empty new card with id 0.
  if (ShowRecord(db, id) != 1) {
    // A card another program removed, or one that cannot be read, opens
    // nothing (as the memo window).
    if (OpensNothing(FUKURO_ADDRESS, id)) return false;
    ShowRecord(db, 0);
  }
  m_name->GetEditor()->setFocus();
  return true;
}

void CAddressView::BuildForm() {
  auto label = [this](const char* text, const QRect& at) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setGeometry(at);
    return l;
  };
  m_handle = new QLabel(this);
  m_handle->setObjectName(QStringLiteral("dragHandle"));
  m_handle->setPixmap(QPixmap::fromImage(DragHandlePicture()));
  m_handle->setGeometry(3, 7, 20, 18);
  m_handle->setToolTip(QStringLiteral("貼付"));
  // The filter turns a left press on the handle into DragCard. The label is watched before m_name
  // is made, which is why eventFilter tests m_name.
  m_handle->installEventFilter(this);

  label("名前", QRect(26, 10, 34, 20));
  m_name = new CPimEdit(this, false);
  m_name->setObjectName(QStringLiteral("name"));
  m_name->SetDlgCtrlID(kCardName);
  m_name->SetLimitText(static_cast<UINT>(kCardNameBytes));
  m_name->SetProPerty(1, 0);
  m_name->setGeometry(61, 10, 126, 22);
  label("読み", QRect(26, 42, 34, 20));
  m_reading = new CPimEdit(this, false);
  m_reading->setObjectName(QStringLiteral("reading"));
  m_reading->SetDlgCtrlID(kCardReading);
  m_reading->SetLimitText(static_cast<UINT>(kCardReadingBytes));
  m_reading->SetProPerty(1, 0);
  m_reading->setGeometry(61, 42, 126, 22);
  CPimEdit::SetYomiWnd(m_name, m_reading);

  m_face = new CFaceWnd(kCardFace, this, m_ostra);
  m_face->move(196, 4);

  m_secret = new CPIMButton(this);
  m_secret->setObjectName(QStringLiteral("secret"));
  m_secret->SetDlgCtrlID(CardCmd_SecretButton);
  m_secret->setFocusPolicy(Qt::StrongFocus);
  m_secret->setGeometry(kFormWidth - 34, 6, 26, 24);

  m_categoryButton = new CAPButton(QStringLiteral("ｶﾃｺﾞﾘ"), this);
  m_categoryButton->setCheckable(false);
  m_categoryButton->SetDlgCtrlID(kCardCategoryButton);
  m_categoryButton->setObjectName(QStringLiteral("categoryButton"));
  m_categoryButton->setGeometry(12, 74, 46, 22);
  for (int i = 0; i < 3; ++i) {
    auto* box = new QLineEdit(this);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setObjectName(QStringLiteral("category%1").arg(i + 1));
    // The boxes stand 82 pixels apart, at 61, 143 and 225, each 78 wide, which leaves a gap of 4.
    box->setGeometry(61 + 82 * i, 75, 78, 20);
    m_categoryBoxes[static_cast<size_t>(i)] = box;
  }

  m_office = new COfficePage(this);
  m_personal = new CPersonalPage(this);
  m_free = new CFreeItemPage(this);

  m_linkIcon = new QLabel(this);
  m_linkIcon->setPixmap(style()->standardIcon(QStyle::SP_FileLinkIcon).pixmap(16, 16));
  m_check = new QCheckBox(QStringLiteral("ﾁｪｯｸ"), this);
  m_check->setObjectName(QStringLiteral("check"));
  m_check->setToolTip(QStringLiteral("チェックボタン"));
  m_checkText = new QLabel(this);
  m_checkText->setObjectName(QStringLiteral("checkDate"));
  m_entryText = new QLabel(this);
  m_entryText->setObjectName(QStringLiteral("entryDate"));
  m_entryText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // These controls are watched for Tab and Shift+Tab, which follow the card's own focus ring
  // instead of Qt's order.
  for (QWidget* w : {m_name->GetEditor(), m_reading->GetEditor(), static_cast<QWidget*>(m_categoryButton),
                     static_cast<QWidget*>(m_check)})
    w->installEventFilter(this);

  // Text put in while a record loads, or by CheckReading itself, is no edit. Without the second
  // flag the text CheckReading sets could bring this handler back in.
  connect(m_name, &CPimEdit::changed, this, [this] {
    if (m_loading || m_readingPending) return;
    CheckReading(true);
    SetModified();
  });
  connect(m_reading, &CPimEdit::changed, this, [this] {
    if (m_loading || m_readingPending) return;
    // The check is quiet unless the user is in the reading field itself, so text that arrives
    // there from elsewhere is checked quietly.
    CheckReading(!m_reading->GetEditor()->hasFocus());
    SetModified();
  });
  connect(m_check, &QCheckBox::clicked, this, [this] { OnCommand(CardCmd_CheckBox); });
  connect(m_secret, &QAbstractButton::clicked, this, [this] { OnCommand(CardCmd_SecretButton); });
  connect(m_categoryButton, &QPushButton::clicked, this, [this] { OnCommand(CardCmd_Classify); });
}

// ---- showing a record

int CAddressView::ShowRecord(int32_t db, int32_t recordId) {
  // The old card's subscription goes before m_card is replaced; LoadRecord registers the new one
  // from the new id and links.
  UpdateAdvise(true);
  m_openedOnRecord = false;
  m_readingPending = 0;
  m_card = CAddressCard();
  m_card.checkDate = CPIMTime::GetTickCount();
  m_categoryCount = 0;
  m_db = db;
  m_ostra->SetDatabaseId(db);
  // Made anew for each record shown, because it is tied to the database given here.
  m_data = std::make_unique<CAddressCardData>(*m_obj, m_db, GetPartsApp());
  m_data->SetErrorSink([this](int message, int context, int32_t status) { ShowErrorInPlace(message, context, status); });
  m_links->SetDBID(db);
  // A failed load returns before the state, the title and the category and free-item subscriptions
  // are touched; LoadRecord has already emptied the fields.
  if (!LoadRecord(recordId)) return 0;
  m_openedOnRecord = m_card.id != 0;
  m_state = NextCardState(m_state, m_card.id != 0 ? ECardEvent::kShowStored : ECardEvent::kShowNew);
  m_ostra->SetRecordId(m_card.id);
  SetTitle();
  PaintTitleBar();
  CAddressAppInfo(m_obj.get(), m_db, GetPartsApp()).EnsureDefaults();
  // One subscription each, on the database shown.
  m_obj->DelAdviseCategory();
  m_obj->DelAdviseFree();
  m_obj->SetAdviseCategory();
  m_obj->SetAdviseFree();
  UpdateSaveState();
  return 1;
}

int CAddressView::LoadRecord(int32_t recordId) {
  CWaitCursorScope wait;
  // A new card has no stored record to watch, so it returns before any subscription is made.
  if (recordId == 0) {
    FillFromRecord(nullptr);
    return 1;
  }
  // Loaded into a local card, so that m_card is replaced only after a read that succeeded.
  CAddressCard card;
  bool officeData = false, personalData = false, otherData = false;
  m_loading = true;
  // The three pages fill themselves inside the callback, while the record is in the object, and
  // each tells whether it found data. FillFromRecord later handles only the fields outside the
  // pages.
  const int32_t status = m_data->Load(recordId, card, [&](CULDAObj& obj) {
    officeData = m_office->LoadFromRecord(&obj, recordId);
    personalData = m_personal->LoadFromRecord(&obj, recordId);
    otherData = m_free->LoadFromRecord(&obj, recordId);
  }, 1901);
  m_loading = false;
  if (status != KIT_OK) {
    // With id 0 the card counts as a new one, so a save after a failed load cannot go to the
    // record that was asked for.
    m_card.id = 0;
    FillFromRecord(nullptr);
    return 0;
  }
  m_card = card;
  FillFromRecord(&m_card);
  // Only a card without office data changes the page: to the personal page if that has data, else
  // to the third one. With no data at all the current page stays.
  if (!officeData) {
    if (personalData)
      ShowPage(1);
    else if (otherData)
      ShowPage(2);
  }
  UpdateAdvise(false);
  return 1;
}

// A null card empties every field and also the pages. For a stored card the pages are left alone,
// since the load has filled them already.
void CAddressView::FillFromRecord(const CAddressCard* card) {
  m_loading = true;
  if (card) {
    m_name->SetWindowText(card->name);
    m_reading->SetWindowText(card->reading);
    m_face->SetPicture(card->portrait);
  } else {
    m_name->SetWindowText("");
    m_reading->SetWindowText("");
    m_face->ShowDefaultPicture();
    m_office->LoadFromRecord(nullptr, 0);
    m_personal->LoadFromRecord(nullptr, 0);
    m_free->LoadFromRecord(nullptr, 0);
  }
  // The picture just set comes from the record, not from the user. If the flag stayed up, the next
  // save would write the face again.
  m_face->SetFaceChanged(false);
  m_check->setChecked(m_card.check != 0);
  ShowCheckDate();
  ShowEntryDate();
  UpdateSecretState();
  ShowLinks();
  ShowCategories();
  m_free->LoadItemNames(m_obj.get(), m_db, GetPartsApp());
  m_loading = false;
}

void CAddressView::ShowCategories() {
  CAddressAppInfo info(m_obj.get(), m_db, GetPartsApp());
  info.LoadCategories();
  m_categoryNames = info.Categories();
  for (int i = 0; i < 3; ++i) {
    // A reference, so the index that CardCategoryIndex settles on goes back into the card. Index 0
    // stands for no category and shows an empty box.
    int& index = m_card.categories[i];
    index = CardCategoryIndex(index, m_categoryNames);
    // The name shown is the name the card stands by at its save.
    m_card.categoryNames[i] = index ? m_categoryNames[static_cast<size_t>(index)] : std::string();
    m_categoryBoxes[static_cast<size_t>(i)]->setText(FromCp932(m_card.categoryNames[i]));
  }
}

void CAddressView::UpdateSecretState() {
  const bool secret = m_card.secret != 0;
  // The pressed look while secret.
  m_secret->LoadBitmaps(SecretPicture(secret), SecretPicture(!secret));
  // The commands are brought up to date along with the button's look.
  m_frame->UpdateCommands();
}

void CAddressView::ShowCheckDate() {
  m_checkText->setText(m_check->isChecked() ? FromCp932(m_card.checkDate.Format("%#PIMDATE")) : QString());
}

void CAddressView::ShowEntryDate() {
  m_entryText->setText(m_card.id != 0 && m_card.hasEntryDate
                           ? FromCp932(m_card.entryDate.Format("%#PIMDATE")) + QStringLiteral(" 記入")
                           : QString());
}

void CAddressView::SetTitle() {
  std::string name;
  m_obj->GetDBName(m_db, name);
  m_frame->setWindowTitle(DatabaseWindowTitle(QStringLiteral("アドレス"), FromCp932(name)));
}

// ---- card state

void CAddressView::SetModified() {
  // Changes made while a record loads, or after the card has closed, must not mark it as edited.
  if (m_loading || m_closed) return;
  m_state = NextCardState(m_state, ECardEvent::kEdit);
  UpdateSaveState();
}

void CAddressView::UpdateSaveState() {
  if (!m_closed) m_frame->UpdateCommands();
}

void CAddressView::ShowPage(int page) {
  // Nothing happens for the page already shown, so calling this again costs no repaint.
  if (page == m_currentPage || page < 0 || page > 2) return;
  m_currentPage = page;
  for (int i = 0; i < 3; ++i) {
    CAddressPageBase* p = Page(i);
    p->setVisible(i == page);
    p->setEnabled(i == page);
  }
  // The tabs and the page's colour are painted by the form itself, so it has to be redrawn when
  // the page changes.
  update();
  m_frame->UpdateCommands();
}

CAddressPageBase* CAddressView::Page(int page) const {
  switch (page) {
    case 0: return m_office;
    case 1: return m_personal;
    case 2: return m_free;
    default: return nullptr;
  }
}

QRect CAddressView::TabRect(int page) const {
  // Whole-number thirds, with the last tab drawn to the area's right edge less 3. For an area 339
  // wide at x 4 the step is 113, so the tabs begin at 4, 117 and 230, and the last one ends at
  // 339.
  const int a = m_pageArea.width() / 3;
  const int left = m_pageArea.left() + a * page;
  const int right = page == 2 ? m_pageArea.right() - 3 : left + a;
  return QRect(QPoint(left, m_pageArea.top() + 1), QPoint(right, m_pageArea.top() + kTabHeight + 1));
}

void CAddressView::OnCheckChanged() {
  // The date is set when the mark is taken away too; ShowCheckDate just doesn't show it then.
  m_card.checkDate = CPIMTime::GetTickCount();
  m_card.check = m_check->isChecked() ? 1 : 0;
  ShowCheckDate();
  SetModified();
}

void CAddressView::ToggleSecret() {
  // Any value other than 0 counts as secret, so 0 becomes 1 and all others become 0.
  m_card.secret = 1 - (m_card.secret != 0 ? 1 : 0);
  UpdateSecretState();
  SetModified();
  m_secret->setFocus();
}

// Checks the reading field, then cuts its text to what CardReading keeps. The pending flag is up
// throughout, so the text changes made here do not come back as edits.
void CAddressView::CheckReading(bool quiet) {
  m_readingPending = 1;
  CAddressPageBase::CheckReading(m_reading, 1, &m_readingPending, quiet, m_ostra);
  // Raised again because the call above was given the flag's address and may have lowered it.
  m_readingPending = 1;
  const std::string reading = m_reading->GetWindowText();
  const std::string kept = CardReading(reading);
  // Written back only if something was dropped, so a reading that is already right is left
  // untouched in the field.
  if (kept != reading) m_reading->SetWindowText(kept);
  m_readingPending = 0;
}

// ---- painting and the tabs

void CAddressView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  CQuenbyApp* app = GetPartsApp();
  // The etched line along the top of the form.
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, 0, width(), 0);
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(0, 1, width(), 1);
  for (int i = 0; i < 3; ++i) {
    const QRect tab = TabRect(i);
    const QColor colour = ToQColor(app->GetAddressBaseColor(kTabColours[i]));
    p.fillRect(tab, colour);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(tab.topLeft(), tab.topRight());
    p.drawLine(tab.topLeft(), tab.bottomLeft());
    // The current tab gets no line below, so that it runs into its page.
    if (i != m_currentPage) p.drawLine(tab.bottomLeft(), tab.bottomRight());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(tab.topRight(), tab.bottomRight());
    p.setPen(Qt::black);
    p.drawLine(tab.topRight() + QPoint(1, 0), tab.bottomRight() + QPoint(1, 0));
    p.drawText(tab.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(kTabCaptions[i]));
  }
  // The page under the current tab carries its colour.
  if (m_currentPage >= 0 && m_currentPage <= 2)
    p.fillRect(m_pageArea.adjusted(0, kTabHeight, 0, 0),
               ToQColor(app->GetAddressBaseColor(kTabColours[m_currentPage])));
  // Sunken edges around the face and the link list.
  for (const QWidget* w : {static_cast<const QWidget*>(m_face), static_cast<const QWidget*>(m_links)}) {
    if (!w) continue;
    const QRect r = w->geometry().adjusted(-2, -2, 1, 1);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
}

void CAddressView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    for (int i = 0; i < 3; ++i) {
      // A press on the current tab is passed over and goes on to the handle test and the base
      // class.
      if (i == m_currentPage || !TabRect(i).contains(e->position().toPoint())) continue;
      ShowPage(i);
      // A click on a tab also puts the focus into the first field of that page.
      const int first = i == 0 ? kOfficeFirst : i == 1 ? kPersonalFirst : kOtherFirst;
      MoveFocus({i, first});
      return;
    }
    if (m_handleArea.contains(e->position().toPoint())) {
      DragCard();
      return;
    }
  }
  QWidget::mousePressEvent(e);
}

void CAddressView::mouseMoveEvent(QMouseEvent* e) {
  // The first mouse move after a balloon hides it. Emptying the text makes later moves skip this.
  if (!m_balloonText.empty() && m_balloon) {
    m_balloonText.clear();
    m_balloon->ShowBalloon(std::string(), e->position().toPoint());
  }
  QWidget::mouseMoveEvent(e);
}

// ---- the focus ring

QWidget* CAddressView::ControlWidget(int id) const {
  switch (id) {
    case kCardName: return m_name->GetEditor();
    case kCardReading: return m_reading->GetEditor();
    case kCardCategoryButton: return m_categoryButton;
    case kCardCheck: return m_check;
    case kCardFace: return m_face;
    default: break;
  }
  // The fields of all three pages are searched, hidden ones too, so an id can be found before its
  // page is shown.
  for (int i = 0; i < 3; ++i) {
    for (CPimEdit* field : Page(i)->Fields())
      if (field->GetDlgCtrlID() == id) return field->GetEditor();
  }
  return nullptr;
}

// Returns 0 when the focus is in a page's field or outside the card; eventFilter then leaves the
// Tab key to others.
int CAddressView::FocusControl() const {
  const QWidget* f = QApplication::focusWidget();
  if (!f) return 0;
  for (int id : {static_cast<int>(kCardName), static_cast<int>(kCardReading), static_cast<int>(kCardCategoryButton),
                 static_cast<int>(kCardCheck), static_cast<int>(kCardFace)}) {
    if (ControlWidget(id) == f) return id;
  }
  return 0;
}

void CAddressView::MoveFocus(const CFocusTarget& target) {
  if (target.control == 0) return;
  // The page has to come up first, because a field on a hidden page cannot take the focus yet.
  if (target.page >= 0) ShowPage(target.page);
  QWidget* w = ControlWidget(target.control);
  if (!w) return;
  w->setFocus(Qt::TabFocusReason);
  // The caret at the end, nothing selected.
  if (auto* edit = qobject_cast<CPimEdit*>(w->parentWidget())) {
    // Reached only for text fields: the focus goes to the editor inside a CPimEdit, and the
    // selection is set on the CPimEdit around it. Buttons and the face have another parent and
    // skip this.
    const int end = edit->GetWindowTextLength();
    edit->SetSel(end, end);
  }
}

bool CAddressView::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_handle && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    DragCard();
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      const int from = FocusControl();
      if (from != 0) {
        // Qt usually reports Shift+Tab as Backtab, but a Tab with the Shift modifier is taken as
        // backwards as well.
        const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
        MoveFocus(FocusRingStep(from, !back));
        return true;
      }
    }
    // Enter on the category button runs the card's Enter command and is swallowed, so the button
    // never sees it.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && watched == m_categoryButton) {
      OnCommand(CardCmd_Enter);
      return true;
    }
  }
  // Leaving the name field checks the reading too, quietly. The event is not swallowed, as the
  // editor needs it as well.
  if (e->type() == QEvent::FocusOut && m_name && watched == m_name->GetEditor() && !m_loading) CheckReading(true);
  return QWidget::eventFilter(watched, e);
}

// ---- the change-notice subscription

void CAddressView::UpdateAdvise(bool cancelAll) {
  // Released before anything is added, so at most one registration stands and ids of an earlier
  // card do not linger.
  m_registration.Release();
  if (cancelAll) return;
  m_registration.SetObj(m_obj.get());
  // A card not stored yet has id 0 and is left out; its links are still watched.
  if (m_card.id != 0) m_registration.Add(m_db, FUKURO_ADDRESSBOOK, m_card.id);
  for (uint32_t id : m_card.links) m_registration.Add(m_db, 0, static_cast<int32_t>(id));
  m_registration.Register();
}

void CAddressView::OnAdviseData(int32_t type, const CTipIDList& list) {
  if (m_closed) return;
  std::vector<std::pair<int32_t, int32_t>> items;
  for (const CChkItem* item : list) items.emplace_back(item->m_dbId, item->m_tipId);
  // Whether the card has unsaved edits goes into the decision. The actions that come back are
  // separate flags, and several can apply to one notice; only a close ends the handling at once.
  const CCardNoticeAction action = CardNoticeAction(type, m_db, m_card.id, m_state.modified != 0, items);
  if (action.close) {
    CloseView();
    return;
  }
  if (action.refreshCheck) {
    // Only the check mark follows; the edits and the stamp the save checks stay.
    int check = 0;
    CPIMTime date;
    // If the mark cannot be read, the rest of this notice is dropped and the card stays as shown.
    if (!m_data->ReadCheck(m_card.id, &check, &date)) return;
    m_card.check = check;
    m_card.checkDate = date;
    m_loading = true;
    m_check->setChecked(check != 0);
    m_loading = false;
    ShowCheckDate();
    m_state = NextCardState(m_state, ECardEvent::kOwnNotice);
  }
  if (action.reloadAll) {
    // LoadRecord may turn to another page depending on the data, so the page the user was on is
    // noted and brought back.
    const int page = m_currentPage;
    if (LoadRecord(m_card.id)) {
      ShowPage(page);
      m_state = NextCardState(m_state, ECardEvent::kOwnNotice);
    }
  }
  if (action.refillLinks) ShowLinks();
  if (action.rebuildLinks) RebuildLinkList();
  UpdateSaveState();
}

// ---- messages and host events

bool CAddressView::event(QEvent* e) {
  // Window messages are offered in turn to the card, then to the link control, then to the card
  // again, and what nobody took goes to the base class. True means handled, and nothing further
  // sees the message.
  if (e->type() != CWinMessageEvent::eventType()) return CDatabaseWindowView::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == WM_ON_ADVISECATEGORY) {
    // An open category dialog lists the same names as the card's boxes, so both are refreshed.
    if (m_classDialog) m_classDialog->InitList();
    ShowCategories();
    return true;
  }
  if (message == WM_ON_ADVISEFREE) {
    m_free->LoadItemNames(m_obj.get(), m_db, GetPartsApp());
    return true;
  }
  if (m_linkControl && m_linkControl->Dispatch(m)) return true;
  // Both messages count as an edit of the card, and the sender gets 1 as the result.
  if (message == MsgId[0] || message == MsgId[44]) {
    SetModified();
    m->setResult(1);
    return true;
  }
  if (message == MsgId[20]) {
    // The pointer is only compared with controls the card knows and is never followed. An unknown
    // control shows no balloon, yet the message still counts as handled.
    const auto* control = reinterpret_cast<const QWidget*>(m->lParam());
    const bool zip = control == m_office->ZipButton() || control == m_personal->ZipButton();
    const char* text = control == m_secret           ? "シークレット設定"
                       : control == m_categoryButton ? "カテゴリ分類"
                       : zip                         ? "郵便番号選択"
                                                     : nullptr;
    if (text && m_balloon) {
      m_balloonText = Utf8ToCp932(text);
      m_balloon->ShowBalloon(m_balloonText, mapFromGlobal(QCursor::pos()));
    }
    return true;
  }
  if (message == MsgId[1]) {
    MoveFocus(FocusCodeTarget(static_cast<int>(m->wParam())));
    return true;
  }
  // The change notices, the database's name and colour.
  return CDatabaseWindowView::event(e);
}

void CAddressView::OnSecretModeChange() {
  m_secretMode = m_ostra->GetSecretMode(m_db);
  // Only a stored secret card without changes closes when the mode becomes 1. One being edited
  // stays open, so no input is lost, and just its links are listed again.
  if (m_secretMode == 1 && m_card.id != 0 && m_state.unchangedStored && m_card.secret) {
    CloseView();
    return;
  }
  ShowLinks();
}

void CAddressView::OnActivateSubDialog(int32_t dialogType, int32_t* found) {
  *found = 0;
  // Only types 1 and 2 name a dialog. For another type, or a dialog that is not up, found stays 0.
  QWidget* open = dialogType == 1 ? static_cast<QWidget*>(m_editDialog)
                  : dialogType == 2 ? static_cast<QWidget*>(m_freeDialog)
                                    : nullptr;
  if (!open) return;
  open->raise();
  open->activateWindow();
  *found = 1;
}

void CAddressView::OnRefresh() { Refresh(); }

bool CAddressView::OnQueryCloseAsk() {
  // The suite is quitting: a changed card asks as its close command does.
  if (m_closed || m_state.modified == 0) return true;
  // Brought to the front first, so the user sees which card the question is about. ConfirmClose
  // only settles the answer; the view is not closed here.
  ComeForward();
  return ConfirmClose() == 1;
}

void CAddressView::FocusNameEnd() {
  m_name->GetEditor()->setFocus();
  m_name->SetSel(static_cast<int>(kCardNameBytes), static_cast<int>(kCardNameBytes));
}

// ---- saving and closing

CAddressCard CAddressView::WriteFields() const {
  // Starts from m_card, so whatever has no field read here, such as the categories, the secret
  // mark and the links, goes into the save unchanged.
  CAddressCard card = m_card;
  card.check = m_check->isChecked() ? 1 : 0;
  card.name = m_name->GetWindowText();
  card.reading = CardReading(m_reading->GetWindowText());
  // The picture is filled in only if the user changed it. SaveRecord passes the same flag to
  // Store, so an empty portrait is not mistaken for a removed one.
  card.portrait.clear();
  if (m_face->FaceChanged()) m_face->SavePicture(&card.portrait);
  return card;
}

// Returns 1 only when the card was stored. Every 0 leaves the card and its edits in place, unless
// the card was closed while a question or wait was up.
int CAddressView::SaveRecord(bool closeAfter) {
  // Takes the focus out of the field being edited, so that the work done on leaving it, such as
  // the name's reading check, comes before the fields are read.
  setFocus();
  const int check = CardSaveCheck(m_name->GetWindowTextLength() == 0, m_card.secret != 0);
  if (check == 805) {
    BoxInPlace(805, MB_ICONINFORMATION);
    FocusNameEnd();
    return 0;
  }
  // Cancel is the default button here, so pressing Enter alone does not save.
  if (check == 849 && BoxInPlace(849, MB_OKCANCEL | MB_DEFBUTTON2) != IDOK) {
    FocusNameEnd();
    return 0;
  }
  if (m_closed) return 0;  // closed while the question was up: nothing to write
  // A dropped face still being decoded is written once it is in. One that
  // cannot be read was said (786) and leaves the stored face as it is: the
  // rest of the card is written all the same, as the user asked. A wait
  // the user stopped writes nothing and keeps the card, the face to come.
  if (m_face->AwaitPicture() == CFaceWnd::EAwait::kStopped) {
    FocusNameEnd();
    return 0;
  }
  if (m_closed) return 0;  // closed while the wait was up: nothing to write, nothing said
  // Read only after the questions and the wait for the face, so the copy holds the finished
  // picture.
  CAddressCard card = WriteFields();
  const bool writeFace = m_face->FaceChanged();
  // Kept as one function because a store over another window's change has to write the same pages
  // a second time.
  const auto writePages = [this](CULDAObj& obj) {
    m_office->SaveToRecord(&obj);
    m_personal->SaveToRecord(&obj);
    m_free->SaveToRecord(&obj);
  };
  int32_t status = KIT_OK;
  std::vector<std::string> gone;
  {
    CWaitCursorScope wait;
    status = m_data->Store(card, writeFace, writePages, false, &gone);
  }
  if (status == KITERR_CHANGED) {
    // Another window stored this record since it was shown here.
    bool overwrite = false;
    {
      CModalBracket bracket(*m_ostra, QApplication::focusWidget());
      overwrite = VAVARaraze(this).AskOverwriteChanged();
    }
    if (!overwrite || m_closed) return 0;
    CWaitCursorScope wait;
    // The same card goes in again, this time with the flag that lets it replace the newer record.
    // Other failures of either attempt fall to the tests below.
    status = m_data->Store(card, writeFace, writePages, true, &gone);
  }
  if (status == CARDERR_CATEGORY) {
    RefuseGoneCategories(gone);
    return 0;
  }
  // Reported (a record gone elsewhere too); the card and its edits stay.
  if (status != KIT_OK) return 0;
  // Asked before m_card is replaced, because the stored card brings its id with it.
  const bool wasNew = m_card.id == 0;
  m_card = card;
  // The face is now stored; with the flag down, the next save leaves it alone.
  m_face->SetFaceChanged(false);
  if (wasNew) m_ostra->SetRecordId(m_card.id);
  m_openedOnRecord = true;
  // Registered again, since a card stored for the first time has only now an id to watch.
  UpdateAdvise(false);
  ShowEntryDate();
  m_state = NextCardState(m_state, ECardEvent::kSaved);
  UpdateSaveState();
  if (closeAfter) CloseView();
  return 1;
}

void CAddressView::RefuseGoneCategories(const std::vector<std::string>& gone) {
  // The categories that no longer stand leave the card, which keeps every
  // other edit: the user chooses again from the list as stored now.
  for (int i = 0; i < 3; ++i) {
    // Compared by name, as the list given holds names. Empty slots are passed over first, so their
    // empty names are never looked up.
    if (m_card.categories[i] == 0 ||
        std::find(gone.begin(), gone.end(), m_card.categoryNames[i]) == gone.end())
      continue;
    // Changed in m_card itself, so the next save, which starts from m_card, no longer carries the
    // category.
    m_card.categories[i] = 0;
    m_card.categoryNames[i].clear();
    m_categoryBoxes[static_cast<size_t>(i)]->setText(QString());
  }
  std::string names;
  // Two names come out as 「A」、「B」. The text is put together in UTF-8 and turned into CP932 as a
  // whole for the message box.
  for (const std::string& name : gone) names += (names.empty() ? "「" : "、「") + Cp932ToUtf8(name) + "」";
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  VAVARaraze(this).TmpWarnMessageBox(Utf8ToCp932(
      "カテゴリ" + names + "は、ほかのウィンドウまたはプログラムで削除または変更されたため、保存していません。\n"
      "カテゴリを選び直してから、もう一度保存してください。"));
}

int CAddressView::QueryClose() {
  if (ConfirmClose() == 0) return 0;
  CloseView();
  return 1;
}

// Returns 1 when the card may close and 0 when it must stay. It does not close the view itself, so
// both QueryClose and the suite's quitting can use it.
int CAddressView::ConfirmClose() {
  const int question = CardCloseQuestion(m_state.modified != 0, m_openedOnRecord);
  if (question == 0) return 1;
  QWidget* focus = QApplication::focusWidget();
  const int answer = AskAboutEdits(question, focus);
  if (answer == kClosedUnderQuestion) return 1;  // the record went elsewhere while the question was up
  // Saved without closing, as that is left to whoever asked. A save that failed counts as not
  // written, which CardCloseAfter weighs together with the answer.
  const bool wrote = answer == IDYES && SaveRecord(false) == 1;
  if (m_closed) return 1;  // the record went elsewhere while the save waited for the face
  if (CardCloseAfter(question, answer, wrote)) return 1;
  // The card stays open, so the focus returns to where it was before the question.
  if (focus) focus->setFocus();
  return 0;
}

void CAddressView::CloseView() {
  // Notices, commands and a save can all end up here, so a second call must do nothing.
  if (m_closed) return;
  // A dialog of the card still up (a deletion notice can arrive while it
  // runs) is ended; the card goes once it and any message box of the card
  // have returned, never under them.
  for (QDialog* dialog : {static_cast<QDialog*>(m_classDialog), static_cast<QDialog*>(m_editDialog),
                          static_cast<QDialog*>(m_freeDialog)}) {
    if (dialog) dialog->done(QDialog::Rejected);
  }
  CloseModuleWindow(m_closed, {.frame = m_frame, .host = m_ostra, .registration = &m_registration});
}
