#include <gtest/gtest.h>

#include <cstdlib>

#include "win/KnownFolders.h"

using namespace win;

TEST(KnownFolders, EnvironmentOverridesAndHomeDefaults) {
  struct Case {
    KnownFolder folder;
    const char* var;
  } cases[] = {{KnownFolder::ProgramData, "VEXA_PROGRAMDATA"},
               {KnownFolder::Documents, "VEXA_DOCUMENTS"},
               {KnownFolder::PublicDocuments, "VEXA_PUBLIC_DOCUMENTS"},
               {KnownFolder::RoamingAppData, "VEXA_APPDATA"}};
  setenv("HOME", "/home/tester", 1);
  for (const Case& c : cases) {
    setenv(c.var, "/tmp/somewhere", 1);
    EXPECT_EQ("/tmp/somewhere", GetKnownFolderPath(c.folder));
    unsetenv(c.var);
    std::string def = GetKnownFolderPath(c.folder).string();
    EXPECT_EQ(0u, def.rfind("/home/tester/", 0)) << def;
  }
}
