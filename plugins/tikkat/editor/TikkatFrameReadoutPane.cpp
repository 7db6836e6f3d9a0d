#include "TikkatFrameReadoutPane.h"

#include "TikkatLayout.h"
#include "TikkatPaneSupport.h"
#include "dsp/LTCFrame.h"

namespace Tikkat {

using namespace TikkatLayout;

namespace {

WideString Digit(unsigned value) { return WideString(1, static_cast<char16_t>(u'0' + value % 10)); }
WideString UnitsText(uint8_t b) { return Digit(b & 15); }
WideString TwoBitTensText(uint8_t b) { return Digit(b & 3); }
WideString ThreeBitTensText(uint8_t b) { return Digit(b & 7); }
WideString SeparatorText(uint8_t) { return u":"; }
WideString FrameSeparatorText(uint8_t b) { return (b & 4) ? u";" : u":"; }

constexpr WideString (*kTextFunctions[])(uint8_t) = {UnitsText, TwoBitTensText, ThreeBitTensText,
                                                     SeparatorText, FrameSeparatorText};

// Half a second lit, half a second dark.
constexpr int32_t kBlinkPeriod = 60;

}  // namespace

TikkatCharacterPane::TikkatCharacterPane(std::unique_ptr<StringDrawer> drawer)
    : StringPane(std::move(drawer)), fFunction(SeparatorText) {}

void TikkatCharacterPane::SetPlaceholder(char16_t character) {
  fPlaceholder = WideString(1, character);
}

void TikkatCharacterPane::SetPlaceholder(const WideString& text) { fPlaceholder = text; }

void TikkatCharacterPane::SetKindAndByte(int32_t kind, int32_t byteIndex) {
  fByteIndex = byteIndex;
  if (kind >= kUnits && kind <= kFrameSeparator) fFunction = kTextFunctions[kind];
}

void TikkatCharacterPane::ComputeCurrentText(const TikkatParams::Settings::GUIData& data) {
  LTCFrame frame;
  frame.SetTime(data.fTime.fHMSF);
  frame.SetDropFrame(VexaPluginFramework::FrameRateFromIndex(data.fFormatIndex).variant ==
                     Smpte::kDropFrameCount);
  // A separator reads no byte; any byte outside the frame reads as 0.
  const uint8_t b =
      fByteIndex >= 0 && fByteIndex < LTCFrame::kBytes ? frame.Bytes()[fByteIndex] : 0;
  fCurrent = fFunction(b);
}

void TikkatCharacterPane::ShowPlaceholder() { SetTextAndRedraw(fPlaceholder); }

void TikkatCharacterPane::ShowCurrent() { SetTextAndRedraw(fCurrent); }

TikkatFrameReadoutPane::TikkatFrameReadoutPane(InterfaceForPluginSubpane* layoutPointer,
                                               VexaPluginFramework::ParamProxyMgr*) {
  InterfaceForPluginSubpane& layout = RequireLayout(layoutPointer, "TikkatFrameReadoutPane");
  fLight =
      AddAt(*this, layout,
            std::make_unique<BlinkingPane>(GetIconSet(kTachLightImage), 1, 0, kBlinkPeriod, false),
            kActivityLightRect);
  QD::Rect r = layout.GetLayoutRect(kRectSet, kFirstCharacterRect);
  for (int i = 0; i < kReadoutChars; ++i) {
    auto pane = std::make_unique<TikkatCharacterPane>(std::make_unique<StandardCGStringDrawer>(
        MakeTikkatLabelStyle(kReadoutTextSize, kTikkatAmber, 2), true, 0.5f));
    TikkatCharacterPane* c = pane.get();
    std::unique_ptr<PluginSubpane> child(pane.release());
    AddChild(child);
    c->SetPlaceholder(static_cast<char16_t>(Smpte::kNoTimecodeText[i]));
    c->SetKindAndByte(kReadoutCharKinds[i], kReadoutByteIndex[i]);
    fCharacters.push_back(c);
    c->SetFrame(r);
    if (i + 1 < kReadoutChars) r = r + QD::Point(0, static_cast<int16_t>(kReadoutAdvance[i + 1]));
  }
}

void TikkatFrameReadoutPane::Update(const TikkatParams::Settings::GUIData& data) {
  const bool running = data.fRunning;
  fLight->SetBlinking(running);
  for (TikkatCharacterPane* c : fCharacters) {
    if (running) {
      c->ComputeCurrentText(data);
      c->ShowCurrent();
    } else {
      c->ShowPlaceholder();
    }
  }
}

WideString TikkatFrameReadoutPane::GetShownText() const {
  WideString text;
  for (const TikkatCharacterPane* c : fCharacters) text += c->GetText();
  return text;
}

}  // namespace Tikkat
