#include "DefinitionStrings.h"

#include "DefinitionHelpers.h"

namespace VEXA_QXR_Lumora {

const StringTableRef* GetDefinitionStringTables(int32_t& count) {
#define QZ7_TABLE_REF(table)                                                       \
  StringTableRef {                                                                 \
    LocalizedStrings::table::TableType::Name(), LocalizedStrings::table::kEntries, \
        LocalizedStrings::table::kCount                                            \
  }
  static const StringTableRef kTables[] = {
      QZ7_TABLE_REF(kAnalogDriftModeValues),
      QZ7_TABLE_REF(kArpeggiatorDirectionValues),
      QZ7_TABLE_REF(kArpeggiatorEnableValues),
      QZ7_TABLE_REF(kArpeggiatorRangeValues),
      QZ7_TABLE_REF(kBusEnableValues),
      QZ7_TABLE_REF(kDelayFilterModeValues),
      QZ7_TABLE_REF(kEnableValues),
      QZ7_TABLE_REF(kEnvTrigModeValues),
      QZ7_TABLE_REF(kFX1ModeValues),
      QZ7_TABLE_REF(kFX2ModeValues),
      QZ7_TABLE_REF(kFXLayoutValues),
      QZ7_TABLE_REF(kFilterModeValues),
      QZ7_TABLE_REF(kFilterOrderValues),
      QZ7_TABLE_REF(kLFOSyncModeValues),
      QZ7_TABLE_REF(kLFOWaveValues),
      QZ7_TABLE_REF(kLegatoModeValues),
      QZ7_TABLE_REF(kMensuralModeValues),
      QZ7_TABLE_REF(kModEnabledValues),
      QZ7_TABLE_REF(kOscEnableValues),
      QZ7_TABLE_REF(kOscKeyFollowValues),
      QZ7_TABLE_REF(kOscWaveValues),
      QZ7_TABLE_REF(kPitchBendModeValues),
      QZ7_TABLE_REF(kPolyModeValues),
      QZ7_TABLE_REF(kPolyphonyValues),
      QZ7_TABLE_REF(kPortamentoModeValues),
      QZ7_TABLE_REF(kPortamentoOnValues),
      QZ7_TABLE_REF(kQuantizerModeValues),
      QZ7_TABLE_REF(kSnHSyncModeValues),
      QZ7_TABLE_REF(kStereoModeValues),
      QZ7_TABLE_REF(kSyncValues),
      QZ7_TABLE_REF(kUnisonDetuningModeValues),
      QZ7_TABLE_REF(kFilterLayoutValues),
      QZ7_TABLE_REF(kModSourceValues),
      QZ7_TABLE_REF(kLFOPhaseValues),
      QZ7_TABLE_REF(kDecibleFormats),
      QZ7_TABLE_REF(kFreqFormats),
      QZ7_TABLE_REF(kHoldFormats),
      QZ7_TABLE_REF(kMillisecondFormats),
      QZ7_TABLE_REF(kPanValues),
      QZ7_TABLE_REF(kSettingValueFormats),
      QZ7_TABLE_REF(kStandardSettingNames),
      QZ7_TABLE_REF(kRegisteredParameterNames),
      QZ7_TABLE_REF(kSettingNames),
  };
#undef QZ7_TABLE_REF
  count = static_cast<int32_t>(std::size(kTables));
  return kTables;
}

void FillNumberPlaceholder(WideString& text, const WideString& number) {
  const size_t at = text.find(u'#');
  if (at != WideString::npos) text.replace(at, 1, number);
}

}  // namespace VEXA_QXR_Lumora
