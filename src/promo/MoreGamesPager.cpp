/*
 * Lays out the pages in Start and keeps, for each page, the content position that brings it into
 * view. LerpToPage takes one of these as the goal and makes that page current at once; Update then
 * moves the content there frame by frame. The buttons, the end of a drag and the timed advance all
 * go through LerpToPage and so share its clamping. A drag stops the glide when it begins and
 * starts a new one when it ends. While the content moves, the indicator follows the page nearest
 * to it, not the current page.
 */
#include "promo/MoreGamesPager.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "promo/PagerLoader.h"

namespace curbside {

namespace {
float DistanceSquared(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}
}  // namespace

glm::vec2 MoreGamesPager::ContentPosition() const {
  return _container ? _container->anchoredPosition() : glm::vec2(0.0f);
}

void MoreGamesPager::SetContentPosition(glm::vec2 p) {
  if (_container) _container->SetAnchoredPosition(p);
}

// Gives 0 when there are no pages, which is no valid index then; callers first check that
// _pagePositions is not empty.
int MoreGamesPager::ClampPage(int i) const {
  if (_pageCount <= 0) return 0;
  return i < 0 ? 0 : (i > _pageCount - 1 ? _pageCount - 1 : i);
}

void MoreGamesPager::Start() {
  _scrollRectComponent = gameObject().GetComponent<cs::ScrollRect>();
  _scrollRectRect = gameObject().GetComponent<cs::RectTransform>();
  if (_scrollRectComponent) _container = _scrollRectComponent->content;
  _pageCount = _container ? static_cast<int>(_container->transform().childCount()) : 0;
  if (!ref_pageLoader) ref_pageLoader = FindObjectOfType<PagerLoader>();

  if (_scrollRectComponent) {
    const bool h = _scrollRectComponent->horizontal, v = _scrollRectComponent->vertical;
    // Vertical only if the view scrolls vertically and not horizontally; both or neither counts as
    // horizontal.
    _horizontal = h || !v;
  }
  _lerp = false;
  // The order matters: SetPage reads the positions laid out here, and InitPageSelection decides
  // whether there is an indicator to set.
  SetPagePositions();
  SetPage(startingPage);
  InitPageSelection();
  if (_showPageSelection) SetPageSelection(startingPage);

  // The listeners hold a Ref and test it, so a press after the pager is gone does nothing.
  cs::Ref<MoreGamesPager> self = this;
  if (nextButton)
    if (auto* b = nextButton->GetComponent<cs::Button>())
      b->onClick.AddListener([self] {
        if (self) self->LerpToPage(self->_currentPage + 1);
      });
  if (prevButton)
    if (auto* b = prevButton->GetComponent<cs::Button>())
      b->onClick.AddListener([self] {
        if (self) self->LerpToPage(self->_currentPage - 1);
      });
}

void MoreGamesPager::SetPagePositions() {
  _pagePositions.clear();
  if (!_container || !_scrollRectRect) return;
  const cs::Rect r = _scrollRectRect->rect();
  const int s = static_cast<int>(_horizontal ? r.width() : r.height());
  // A drag as long as a whole page or longer is not a fast swipe; OnEndDrag then settles on the
  // nearest page.
  _fastSwipeThresholdMaxLimit = s;
  const int total = _pageCount * s;
  if (_horizontal) {
    _container->sizeDelta = {static_cast<float>(total), 0.0f};
    _container->SetAnchoredPosition({static_cast<float>(total / 2), 0.0f});
  } else {
    _container->sizeDelta = {0.0f, static_cast<float>(total)};
    _container->SetAnchoredPosition({0.0f, static_cast<float>(total / 2)});
  }
  cs::Transform& content = _container->transform();
  for (int i = 0; i < _pageCount; ++i) {
    auto* page = content.GetChild(static_cast<std::size_t>(i))
                     ->gameObject()
                     .GetComponent<cs::RectTransform>();
    // With three pages 800 wide, total is 2400 and the pages sit at -800, 0 and 800. The negatives
    // are stored, as the content must move the opposite way to centre a page. Vertically the first
    // page is the top one, at 800.
    const glm::vec2 p = _horizontal
                            ? glm::vec2(static_cast<float>(s / 2 - total / 2 + i * s), 0.0f)
                            : glm::vec2(0.0f, static_cast<float>(total / 2 - s / 2 - i * s));
    if (page) page->SetAnchoredPosition(p);
    _pagePositions.push_back(-p);
  }
}

void MoreGamesPager::SetPage(int aPageIndex) {
  if (_pagePositions.empty()) return;
  aPageIndex = ClampPage(aPageIndex);
  SetContentPosition(_pagePositions[static_cast<std::size_t>(aPageIndex)]);
  _currentPage = aPageIndex;
}

void MoreGamesPager::LerpToPage(int aPageIndex) {
  if (_pagePositions.empty()) return;
  aPageIndex = ClampPage(aPageIndex);
  _lerpTo = _pagePositions[static_cast<std::size_t>(aPageIndex)];
  _lerp = true;
  // Changed at the start of the glide, not on arrival, so a second press of the next button during
  // a glide goes one page further.
  _currentPage = aPageIndex;
}

void MoreGamesPager::Update() {
  const float dt = time().deltaTime();
  if (_lerp) {
    // The share of the remaining way covered in this frame: a fifth at rate 10 and 0.02 s. The cap
    // at 1 makes a long frame land on the goal instead of passing it.
    const float t = decelerationRate * dt < 1.0f ? decelerationRate * dt : 1.0f;
    const glm::vec2 p = ContentPosition();
    SetContentPosition(p + (_lerpTo - p) * t);
    // Each step covers only part of the way, so the glide snaps to its goal once within half a
    // unit (0.25 is the square). The advance clock restarts here, giving the page its full time at
    // rest.
    if (DistanceSquared(ContentPosition(), _lerpTo) < 0.25f) {
      SetContentPosition(_lerpTo);
      _lerp = false;
      if (_scrollRectComponent) _scrollRectComponent->StopMovement();
      pageChangerTime = 0.0f;
    }
    if (_showPageSelection) SetPageSelection(GetNearestPage());
  }
  if (fingerDown_ || _pageCount == 0) return;  // the advance waits
  if (pageChangerTime > kAdvanceSeconds) {
    ChangePager();
    pageChangerTime = 0.0f;
  }
  pageChangerTime += dt;
}

void MoreGamesPager::ChangePager() {
  if (_currentPage < static_cast<int>(_pagePositions.size()) - 1) {
    LerpToPage(_currentPage + 1);
  } else {
    _currentPage = 0;
    // Wrapping is an ordinary glide, back across the pages in between.
    LerpToPage(0);
  }
}

int MoreGamesPager::GetNearestPage() const {
  if (_pagePositions.empty()) return _currentPage;
  const glm::vec2 at = ContentPosition();
  int nearest = 0;
  float best = DistanceSquared(_pagePositions[0], at);
  for (std::size_t i = 1; i < _pagePositions.size(); ++i) {
    const float d = DistanceSquared(_pagePositions[i], at);
    // On a tie the lower page wins.
    if (d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

void MoreGamesPager::OnBeginDrag(cs::PointerEventData& /*data*/) {
  _lerp = false;
  _dragging = false;
  fingerDown_ = true;
}

void MoreGamesPager::OnDrag(cs::PointerEventData& /*data*/) {
  if (!_dragging) {
    _dragging = true;
    // Time and start position are taken at the first move, not when the drag begins, and OnEndDrag
    // measures the swipe from them. Unscaled time keeps this independent of the game's time scale.
    _timeStamp = static_cast<float>(time().unscaledTime());
    _startPosition = ContentPosition();
  } else if (_showPageSelection) {
    SetPageSelection(GetNearestPage());
  }
}

void MoreGamesPager::OnEndDrag(cs::PointerEventData& /*data*/) {
  fingerDown_ = false;
  const glm::vec2 p = ContentPosition();
  // Positive means towards the next page: the content has moved left, or up when vertical.
  const float d = _horizontal ? _startPosition.x - p.x : p.y - _startPosition.y;
  const float held = static_cast<float>(time().unscaledTime()) - _timeStamp;
  const float ad = d < 0.0f ? -d : d;
  int target;
  // With the default settings and 800-wide pages, 150 units in 0.2 s turn one page, while 150
  // units in 0.5 s settle on the nearest. A drag that ended without a move also takes the nearest,
  // as its start was not recorded.
  if (_dragging && held < fastSwipeThresholdTime &&
      ad > static_cast<float>(fastSwipeThresholdDistance) &&
      ad < static_cast<float>(_fastSwipeThresholdMaxLimit))
    target = d > 0.0f ? _currentPage + 1 : _currentPage - 1;
  else
    target = GetNearestPage();
  LerpToPage(target);
  _dragging = false;
}

void MoreGamesPager::InitPageSelection() {
  _showPageSelection = false;
  _pageSelectionImages.clear();
  _previousPageSelectionIndex = -1;
  if (!unselectedPage || !selectedPage || !pageSelectionIcons) return;
  cs::Transform& icons = pageSelectionIcons->transform();
  // The indicator needs exactly one icon per page; otherwise it stays off.
  if (static_cast<int>(icons.childCount()) != _pageCount || _pageCount == 0) return;
  _showPageSelection = true;
  for (std::size_t i = 0; i < icons.childCount(); ++i)
    _pageSelectionImages.emplace_back(icons.GetChild(i)->gameObject().GetComponent<cs::Image>());
}

void MoreGamesPager::SetPageSelection(int aPageIndex) {
  // Update calls this in each frame of a glide, so the images are touched only when the page
  // changes.
  if (aPageIndex == _previousPageSelectionIndex) return;
  const auto image = [&](int i) -> cs::Image* {
    // Covers the -1 that stands for no earlier selection.
    if (i < 0 || i >= static_cast<int>(_pageSelectionImages.size())) return nullptr;
    return _pageSelectionImages[static_cast<std::size_t>(i)].Get();
  };
  if (cs::Image* previous = image(_previousPageSelectionIndex)) {
    previous->sprite = unselectedPage;
    previous->SetNativeSize();
  }
  if (cs::Image* now = image(aPageIndex)) {
    now->sprite = selectedPage;
    now->SetNativeSize();
  }
  _previousPageSelectionIndex = aPageIndex;
}

void MoreGamesPager::OpenURl() {
  if (!ref_pageLoader) ref_pageLoader = FindObjectOfType<PagerLoader>();
  if (!ref_pageLoader) return;
  const auto& urls = ref_pageLoader->SelectedOpenURL;
  // Addresses are matched to pages by index; a page without one opens nothing.
  if (_currentPage >= 0 && _currentPage < static_cast<int>(urls.size()))
    application().OpenURL(urls[static_cast<std::size_t>(_currentPage)]);
}

void MoreGamesPager::Disable() {
  if (MoreGamePager) MoreGamePager->SetActive(false);
}

}  // namespace curbside
