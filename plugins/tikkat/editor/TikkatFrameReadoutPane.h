#pragma once
// The large timecode display: eleven characters HH:MM:SS:FF and a light that blinks while
// timecode is generated. Each character is read from one byte of the LTC frame built for the
// time being sent, so the display shows the bits that go out, drop-frame flag included.
// While nothing is generated it shows "--:--:--:--" and the light is dark.
#include <cstdint>
#include <vector>

#include "core/params/ParamProxyMgr.h"
#include "dsp/TikkatGUIData.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/controls/BlinkingPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/strings/StringPane.h"

namespace Tikkat {

class TikkatCharacterPane : public StringPane {
 public:
  // Kinds of character: what the text function makes of its byte b.
  enum Kind : int32_t {
    kUnits = 0,           // b & 15
    kTwoBitTens = 1,      // b & 3 (hours, frames)
    kThreeBitTens = 2,    // b & 7 (minutes, seconds)
    kSeparator = 3,       // ":"
    kFrameSeparator = 4,  // ";" when bit 2 (the drop-frame flag) is set, ":" otherwise
  };

  explicit TikkatCharacterPane(std::unique_ptr<StringDrawer> drawer);

  virtual void SetPlaceholder(char16_t character);
  virtual void SetPlaceholder(const WideString& text);
  // Kinds outside 0 to 4 keep the current text function; the byte is stored either way.
  virtual void SetKindAndByte(int32_t kind, int32_t byteIndex);
  virtual void ComputeCurrentText(const TikkatParams::Settings::GUIData& data);
  virtual void ShowPlaceholder();
  virtual void ShowCurrent();
  virtual WideString GetCurrentText() const { return fCurrent; }
  virtual WideString GetPlaceholder() const { return fPlaceholder; }

 private:
  using TextFunction = WideString (*)(uint8_t byte);

  WideString fPlaceholder;
  WideString fCurrent;
  TextFunction fFunction;
  int32_t fByteIndex = -1;
};

class TikkatFrameReadoutPane : public PluginCompoundPane,
                               public ParamControllerOwner,
                               public VexaPluginFramework::ParamProxyListener {
 public:
  TikkatFrameReadoutPane(InterfaceForPluginSubpane* layout,
                         VexaPluginFramework::ParamProxyMgr* proxies);

  void Update(const TikkatParams::Settings::GUIData& data);

  BlinkingPane* GetLight() const { return fLight; }
  const std::vector<TikkatCharacterPane*>& GetCharacters() const { return fCharacters; }
  // The eleven characters' texts, left to right.
  WideString GetShownText() const;

 private:
  BlinkingPane* fLight = nullptr;
  std::vector<TikkatCharacterPane*> fCharacters;
};

}  // namespace Tikkat
