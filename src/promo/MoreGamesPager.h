#pragma once
// The carousel of the publisher's games: full-width pages in a scroll view
// that glide to a page, advance by themselves every 3.5 s (wrapping to the
// first), follow swipes and previous/next buttons, and mark the current
// page with indicator dots. Lives on the scroll view's object.
//
// Units: canvas units for positions and distances, seconds for times.
// Integer layout: a page is the integer part of the view's width (height
// when vertical) and its position arithmetic truncates like the game's.
//
// Sound behaviour beyond the rules: zero pages never crash (nothing to
// glide to, no advance); the automatic advance waits while a finger drags
// the pager (its clock holds and resumes after the drag's glide).
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/Sprite.h"

namespace cs {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace cs

namespace curbside {

class PagerLoader;

class MoreGamesPager : public cs::Component, public cs::DragHandler {
 public:
  static constexpr float kAdvanceSeconds = 3.5f;

  // --- Per-object settings ---
  int startingPage = 0;
  float fastSwipeThresholdTime = 0.3f;
  int fastSwipeThresholdDistance = 100;
  float decelerationRate = 10.0f;
  cs::Ref<cs::GameObject> prevButton, nextButton;
  cs::Sprite unselectedPage, selectedPage;
  cs::Ref<cs::GameObject> pageSelectionIcons;
  cs::Ref<cs::GameObject> MoreGamePager;
  cs::Ref<PagerLoader> ref_pageLoader;

  // --- Run-time state ---
  int _fastSwipeThresholdMaxLimit = 0;
  cs::Ref<cs::ScrollRect> _scrollRectComponent;
  cs::Ref<cs::RectTransform> _scrollRectRect, _container;
  bool _horizontal = true;
  int _pageCount = 0;
  int _currentPage = 0;
  bool _lerp = false;
  glm::vec2 _lerpTo{0.0f};
  std::vector<glm::vec2> _pagePositions;
  bool _dragging = false;
  float _timeStamp = 0.0f;
  glm::vec2 _startPosition{0.0f};
  bool _showPageSelection = false;
  int _previousPageSelectionIndex = -1;
  std::vector<cs::Ref<cs::Image>> _pageSelectionImages;
  float pageChangerTime = 0.0f;

  void Start() override;
  void Update() override;
  void OnBeginDrag(cs::PointerEventData& data) override;
  void OnDrag(cs::PointerEventData& data) override;
  void OnEndDrag(cs::PointerEventData& data) override;

  void OpenURl();
  void Disable();
  void ChangePager();

  void SetPagePositions();
  void SetPage(int aPageIndex);
  void LerpToPage(int aPageIndex);
  void NextScreen() { LerpToPage(_currentPage + 1); }
  void PreviousScreen() { LerpToPage(_currentPage - 1); }
  int GetNearestPage() const;
  void InitPageSelection();
  void SetPageSelection(int aPageIndex);

 private:
  glm::vec2 ContentPosition() const;
  void SetContentPosition(glm::vec2 p);
  int ClampPage(int i) const;
  // Between the drag's begin and its end: the advance waits.
  bool fingerDown_ = false;
};

}  // namespace curbside
