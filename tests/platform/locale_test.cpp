// Numbers keep a decimal point under a user locale with a decimal comma.
#include <gtest/gtest.h>

#include <langinfo.h>

#include <QLocale>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui.h"

namespace kelta::ui {
namespace {

class LocaleTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = std::setlocale(LC_ALL, nullptr); }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        UseCNumberFormat();
    }
    std::string saved_;
};

std::string Printed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

TEST_F(LocaleTest, NumbersKeepADecimalPointUnderADecimalCommaLocale) {
    int tried = 0;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
        // What QApplication does at start: the whole user locale.
        if (!std::setlocale(LC_ALL, name)) continue;
        ++tried;
        ASSERT_EQ(Printed(0.5), "0,500000") << name;  // the locale does bite
        int argc = 1;
        char prog[] = "kelta";
        char* argv[] = {prog, nullptr};
        InitUserInterface(argc, argv);  // the application exists: only the number format is set
        EXPECT_EQ(Printed(0.5), "0.500000") << name;
        double v = 0;
        EXPECT_EQ(std::sscanf("12.75", "%lf", &v), 1) << name;
        EXPECT_EQ(v, 12.75) << name;
        EXPECT_EQ(std::strtod("0.25", nullptr), 0.25) << name;
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1234.5")) << name;
        // Characters stay the user's: UTF-8 file names and texts.
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8") << name;
    }
    if (tried == 0) GTEST_SKIP() << "no decimal-comma locale installed (scripts/deps generates de_DE.UTF-8)";
}

}  // namespace
}  // namespace kelta::ui
