#pragma once
// A draggable point of a graph (an envelope corner, a curve handle) and the buttons of a
// glide chain, with their controllers, and the switcher that shows one of several pages.
#include <memory>
#include <utility>
#include <vector>

#include "core/notify/EZProvider.h"
#include "gui/geometry/CGPoint.h"
#include "gui/geometry/CGRect.h"
#include "qz7/editor/Controllers.h"

namespace CG {
class Context;
}

namespace qz7 {

class GraphControlPoint;
class GraphPane;

class GraphControlPointListener : public virtual EZDependent {
 public:
  virtual void PointMoved(GraphControlPoint*, float x, float y) = 0;
  virtual void DragBegan(GraphControlPoint*) {}
  virtual void DragEnded(GraphControlPoint*) {}
};

// A point kept within its limits and, once it belongs to a graph, within the graph's visible
// axes; every move tells the listeners but the one named. A press and a release on the
// graph are a drag's begin and end.
class GraphControlPoint : public EZProvider {
 public:
  // Unbounded.
  GraphControlPoint();
  GraphControlPoint(float minX, float maxX, float minY, float maxY);
  ~GraphControlPoint() override = default;
  float GetX() const { return fX; }
  float GetY() const { return fY; }
  void MoveTo(float x, float y, Dependent* skip = nullptr);
  // Holds the position within the new limits without telling the listeners.
  void SetLimits(float minX, float maxX, float minY, float maxY);
  void GetLimits(float& minX, float& maxX, float& minY, float& maxY) const;
  // A drag by the user: began, moves, ended.
  void BeginDrag() { BroadcastMessage(&GraphControlPointListener::DragBegan, this); }
  void EndDrag() { BroadcastMessage(&GraphControlPointListener::DragEnded, this); }
  // A drag's move to (x, y): constrained, then moved.
  void DragTo(float x, float y);

  void SetVisible(bool on);
  bool IsVisible() const { return fVisible; }
  void SetHelpTag(const LocalizedStrings::HelpTag* tag) { fHelpTag = tag; }
  const LocalizedStrings::HelpTag* GetHelpTag() const { return fHelpTag; }
  // The graph it belongs to (set when added).
  void SetPane(GraphPane* pane);
  GraphPane* GetPane() const { return fPane; }

  // Drawing space of the graph (origin bottom left, y up); none without a graph.
  virtual CG::Rect GetDrawRect() const { return CG::Rect(); }
  virtual bool Hit(const CG::Point&) const { return false; }
  virtual void Draw(CG::Context&) const {}
  // Where a drag may take the point; by default anywhere within the limits.
  virtual void ConstrainMove(float& x, float& y) const {
    (void)x;
    (void)y;
  }

 private:
  void Clamp();
  float fMinX, fMaxX, fMinY, fMaxY;
  float fX;
  float fY;
  bool fVisible = true;
  const LocalizedStrings::HelpTag* fHelpTag = nullptr;
  GraphPane* fPane = nullptr;
};

using FloatPair = std::pair<float, float>;

class GraphControlPointController final : public TypedController<FloatPair>,
                                          public GraphControlPointListener {
 public:
  GraphControlPointController(Parameter* parameter, GraphControlPoint* point);
  FloatPair GetPaneValue() override { return {fPoint->GetX(), fPoint->GetY()}; }
  void SetPaneValue(FloatPair value) override { fPoint->MoveTo(value.first, value.second, this); }
  void UpdateFromParameter() override;
  void PointMoved(GraphControlPoint*, float, float) override;
  void DragBegan(GraphControlPoint*) override { BeginEdit(); }
  void DragEnded(GraphControlPoint*) override { EndEdit(); }

 private:
  GraphControlPoint* fPoint;
};

// The point's x alone; every programmatic move puts it at y = 0.
class HorizontalGraphControlPointController final : public TypedController<float>,
                                                    public GraphControlPointListener {
 public:
  HorizontalGraphControlPointController(Parameter* parameter, GraphControlPoint* point);
  float GetPaneValue() override { return fPoint->GetX(); }
  void SetPaneValue(float value) override { fPoint->MoveTo(value, 0.0f, this); }
  void UpdateFromParameter() override;
  void PointMoved(GraphControlPoint*, float, float) override;
  void DragBegan(GraphControlPoint*) override { BeginEdit(); }
  void DragEnded(GraphControlPoint*) override { EndEdit(); }

 private:
  GraphControlPoint* fPoint;
};

// Shows the page that the mapping gives for the parameter's value, and hides the others.
class PaneSwitcher final : public ParameterListener {
 public:
  class Mapping {
   public:
    virtual ~Mapping() = default;
    virtual int Map(int value) const = 0;
  };
  class IdentityMapping final : public Mapping {
   public:
    int Map(int value) const override { return value; }
  };

  PaneSwitcher(std::vector<PluginSubpane*> pages, TypedParameterInterface<int32_t>* parameter,
               std::unique_ptr<Mapping> mapping);
  ~PaneSwitcher() override;
  PaneSwitcher(const PaneSwitcher&) = delete;
  PaneSwitcher& operator=(const PaneSwitcher&) = delete;
  void ParameterChanged(ParameterBase*, int32_t) override { ShowMapped(); }
  // -1 when the mapped value names no page (every page is hidden).
  int GetShownPage() const { return fShown; }

 private:
  void ShowMapped();
  std::vector<PluginSubpane*> fPages;
  TypedParameterInterface<int32_t>* fParameter;
  std::unique_ptr<Mapping> fMapping;
  int fShown = -1;
};

}  // namespace qz7
