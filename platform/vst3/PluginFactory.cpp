#include <cstring>

#include "vst3/Module.h"
#include "vst3/Text.h"

namespace VST3::Hosting {

using namespace Steinberg;

namespace {

std::vector<std::string> SplitSubCategories(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    size_t bar = text.find('|', start);
    if (bar == std::string::npos) bar = text.size();
    if (bar > start) parts.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  return parts;
}

}  // namespace

ClassInfo::ClassInfo(const PClassInfo& info) {
  fData.classID = UID(info.cid);
  fData.cardinality = info.cardinality;
  fData.category = vst3::FieldText(info.category);
  fData.name = vst3::FieldText(info.name);
}

ClassInfo::ClassInfo(const PClassInfo2& info) {
  fData.classID = UID(info.cid);
  fData.cardinality = info.cardinality;
  fData.category = vst3::FieldText(info.category);
  fData.name = vst3::FieldText(info.name);
  fData.classFlags = info.classFlags;
  fData.subCategories = SplitSubCategories(vst3::FieldText(info.subCategories));
  fData.vendor = vst3::FieldText(info.vendor);
  fData.version = vst3::FieldText(info.version);
  fData.sdkVersion = vst3::FieldText(info.sdkVersion);
}

ClassInfo::ClassInfo(const PClassInfoW& info) {
  fData.classID = UID(info.cid);
  fData.cardinality = info.cardinality;
  fData.category = vst3::FieldText(info.category);
  fData.name = vst3::ToUtf8(info.name);
  fData.classFlags = info.classFlags;
  fData.subCategories = SplitSubCategories(vst3::FieldText(info.subCategories));
  fData.vendor = vst3::ToUtf8(info.vendor);
  fData.version = vst3::ToUtf8(info.version);
  fData.sdkVersion = vst3::ToUtf8(info.sdkVersion);
}

std::string ClassInfo::subCategoriesString() const {
  std::string text;
  for (const std::string& part : fData.subCategories) {
    if (!text.empty()) text += '|';
    text += part;
  }
  return text;
}

PluginFactory::PluginFactory(vst3::IPtr<IPluginFactory> factory,
                             std::shared_ptr<const void> keepAlive)
    : fKeepAlive(std::move(keepAlive)), fFactory(std::move(factory)) {}

FactoryInfo PluginFactory::info() const {
  FactoryInfo result;
  PFactoryInfo info;
  std::memset(&info, 0, sizeof info);
  if (fFactory && fFactory->getFactoryInfo(&info) == kResultOk) {
    result.vendor = vst3::FieldText(info.vendor);
    result.url = vst3::FieldText(info.url);
    result.email = vst3::FieldText(info.email);
    result.flags = info.flags;
  }
  return result;
}

uint32 PluginFactory::classCount() const {
  int32 count = fFactory ? fFactory->countClasses() : 0;
  return count > 0 ? static_cast<uint32>(count) : 0;
}

std::vector<ClassInfo> PluginFactory::classInfos() const {
  std::vector<ClassInfo> classes;
  if (!fFactory) return classes;
  auto factory2 = vst3::QueryInterface<IPluginFactory2>(fFactory);
  auto factory3 = vst3::QueryInterface<IPluginFactory3>(fFactory);
  const std::string factoryVendor = info().vendor;
  const int32 count = static_cast<int32>(classCount());
  for (int32 i = 0; i < count; ++i) {
    ClassInfo entry;
    PClassInfoW infoW;
    PClassInfo2 info2;
    PClassInfo info1;
    std::memset(&infoW, 0, sizeof infoW);
    std::memset(&info2, 0, sizeof info2);
    std::memset(&info1, 0, sizeof info1);
    if (factory3 && factory3->getClassInfoUnicode(i, &infoW) == kResultOk)
      entry = ClassInfo(infoW);
    else if (factory2 && factory2->getClassInfo2(i, &info2) == kResultOk)
      entry = ClassInfo(info2);
    else if (fFactory->getClassInfo(i, &info1) == kResultOk)
      entry = ClassInfo(info1);
    else
      continue;
    if (entry.vendor().empty()) entry.get().vendor = factoryVendor;
    classes.push_back(std::move(entry));
  }
  return classes;
}

bool PluginFactory::setHostContext(FUnknown* context) const {
  auto factory3 = vst3::QueryInterface<IPluginFactory3>(fFactory);
  return factory3 && factory3->setHostContext(context) == kResultOk;
}

}  // namespace VST3::Hosting
