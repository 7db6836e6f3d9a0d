#include "qz7/editor/FXOrder.h"

#include <algorithm>
#include <utility>

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/event/EventUtils.h"
#include "gui/event/MouseDraggingHandler.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/PanelParts.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/parameters/ParameterMgr.h"

namespace qz7 {

namespace L = LocalizedStrings;

FXOrder FXOrderOfLayout(int layout) {
  const int v = std::clamp(layout, 0, 5);
  const int first = v / 2;
  const int second = (v == 2 || v == 4) ? 0 : (v == 0 || v == 5) ? 1 : 2;
  const int third = (v == 3 || v == 5) ? 0 : (v == 1 || v == 4) ? 1 : 2;
  return {first, second, third};
}

int FXLayoutOfOrder(const FXOrder& order) { return 2 * order[0] + (order[2] < order[1] ? 1 : 0); }

namespace {

QD::Point TopLeft(const QD::Rect& r) { return QD::Point(r.top, r.left); }

int ValueOf(ScalarParameter* p) { return p ? static_cast<int>(p->GetValueAsDouble()) : 0; }

// Follows the pointer from a press on a block to the release.
class OrderDragHandler final : public EventUtils::MouseDraggingHandler {
 public:
  OrderDragHandler(FXOrderPane& pane, const QD::Point& grabOffset, int slot)
      : fPane(pane), fGrabOffset(grabOffset), fSlot(slot) {}
  bool Move(QD::Point screenPoint, ModifierKeys::Modifiers) override {
    const QD::Point p = fPane.WindowToLocal(screenPoint);
    fPane.DragMove(p - TopLeft(fPane.GetFrame()), fGrabOffset, fSlot);
    return true;
  }

 private:
  FXOrderPane& fPane;
  QD::Point fGrabOffset;
  int fSlot;
};

}  // namespace

FXOrderPane::FXOrderPane(const ParameterTable& parameters, InterfaceForPluginSubpane* layout)
    : fLayout(parameters.Find(kEffectsLayout)),
      fBlock(GetIconSets().Find(73)),
      fOverlay(GetIconSets().Find(72)) {
  for (size_t b = 0; b < 3; ++b) fEnable[b] = parameters.Find(kEnables[b]);
  for (size_t i = 0; i < 3; ++i)
    fSlots[i] = layout->GetLayoutRect(kLayoutSet, 1000 + static_cast<int>(i));
  auto style = MakeDefaultTextStyle(10, CG::Color{0, 0, 0, 1});
  const L::LocalStr* texts[] = {&L::kFXLabels::kFX1::Get(), &L::kFXLabels::kFX2::Get(),
                                &L::kFXLabels::kGate::Get()};
  for (size_t b = 0; b < 3; ++b) {
    fLabels[b] = Text::TextDrawer::CreateWithStyle(style);
    fLabels[b]->SetText(texts[b]->GetText());
    fLabels[b]->SetWidth(fSlots[0].Width());
    fLabels[b]->SetHeight(fSlots[0].Height());
    fLabels[b]->SetJustification(2);
    fLabels[b]->SetVerticalAlignment(1);
  }
  SetHelpTag(&L::kHelpTags::kFXOrder::Get());
  if (fLayout) fLayout->AddDependent(static_cast<ParameterListener*>(this));
  for (auto* p : fEnable)
    if (p) p->AddDependent(static_cast<ParameterListener*>(this));
  UpdateOrder();
  UpdateLit();
  Invalidate();
}

FXOrderPane::~FXOrderPane() {
  if (fLayout) fLayout->RemoveDependent(static_cast<ParameterListener*>(this));
  for (auto* p : fEnable)
    if (p) p->RemoveDependent(static_cast<ParameterListener*>(this));
}

void FXOrderPane::UpdateOrder() {
  const int v = ValueOf(fLayout);
  if (v == fCachedLayout) return;
  fCachedLayout = v;
  fOrder = FXOrderOfLayout(v);
  Invalidate();
}

void FXOrderPane::UpdateLit() {
  for (size_t b = 0; b < 3; ++b) fLit[b] = ValueOf(fEnable[b]) == 1;
  Invalidate();
}

void FXOrderPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == fLayout)
    UpdateOrder();
  else
    UpdateLit();
}

void FXOrderPane::Draw(CG::Context& context, const QD::Rect&) {
  const float height = GetFrame().Height();
  for (size_t i = 0; i < 3; ++i) {
    CG::ContextStateSaver saver(context);
    const int b = fDragging ? fDragOrder[i] : fOrder[i];
    const bool dragged = fDragging && b == fDraggedBlock;
    if (dragged) context.SetAlpha(0.5f);
    const float x = dragged ? static_cast<float>(fDragX) : fSlots[i].left;
    const float y = height - fSlots[i].bottom;
    const bool lit = fLit[static_cast<size_t>(b)];
    if (fBlock) fBlock->DrawAt(context, lit ? 0 : 1, CG::Point(x, y));
    if (!lit) context.SetAlpha(0.5f);
    context.TranslateCTM(x, y);
    fLabels[static_cast<size_t>(b)]->Draw(context);
  }
  if (fOverlay) fOverlay->DrawAt(context, 1, CG::Point(0, 0));
}

bool FXOrderPane::SelfMouseDown(const QD::Point& where, Modifiers) {
  const QD::Point p = where - TopLeft(GetFrame());
  int i = 0;
  while (i < 3 && !fSlots[static_cast<size_t>(i)].Contains(p)) ++i;
  if (i == 3) return false;
  const QD::Rect& slot = fSlots[static_cast<size_t>(i)];
  const QD::Point grab = p - TopLeft(slot);
  fDragOrder = fOrder;
  fDraggedBlock = fOrder[static_cast<size_t>(i)];
  EventUtils::BeginMouseTracking();
  {
    OrderDragHandler handler(*this, grab, i);
    handler.Track();
  }
  EventUtils::EndMouseTracking();
  if (fDragging) {
    const int layout = FXLayoutOfOrder(fDragOrder);
    if (layout != fCachedLayout) {
      fCachedLayout = layout;
      fOrder = fDragOrder;
      if (auto* p = dynamic_cast<TypedParameter<int32_t>*>(fLayout)) WriteAsOneEdit(*p, layout);
    }
  } else if (auto* p = dynamic_cast<TypedParameter<int32_t>*>(
                 fEnable[static_cast<size_t>(fOrder[static_cast<size_t>(i)])])) {
    WriteAsOneEdit(*p, p->GetValue() == 0 ? 1 : 0);
  }
  fDragging = false;
  Invalidate();
  return true;
}

void FXOrderPane::DragMove(const QD::Point& p, const QD::Point& grabOffset, int& k) {
  fDragging = true;
  fDragX = std::clamp(p.h - grabOffset.h, static_cast<int>(fSlots[0].left),
                      static_cast<int>(fSlots[2].left));
  const int f = std::clamp(static_cast<int>(p.h), static_cast<int>(fSlots[0].left),
                           static_cast<int>(fSlots[2].right));
  const auto at = [](int n) { return static_cast<size_t>(n); };
  if (k > 0 && fSlots[at(k - 1)].right >= f) {
    std::swap(fDragOrder[at(k)], fDragOrder[at(k - 1)]);
    --k;
  } else if (k < 2 && f >= fSlots[at(k + 1)].left) {
    std::swap(fDragOrder[at(k)], fDragOrder[at(k + 1)]);
    ++k;
  }
  Redraw();
}

PatternGatePane::PatternGatePane(ReadoutPane*, const ParameterTable& parameters,
                                 InterfaceForPluginSubpane* layout, SynthKernel*) {
  fOrder = AddOwned(*this, std::make_unique<FXOrderPane>(parameters, layout),
                    layout->GetLayoutRect(kLayoutSet, kOrderRect));
}

}  // namespace qz7
