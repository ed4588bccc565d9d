/*
 * Tests the two helpers of the save dialog: any_case_pattern turns an extension into a glob that
 * matches it in any letter case, checked here with fnmatch, and with_filter_extension adds a
 * filter's extension to a typed name that has none.
 */
#include "platform/services/save_names.h"

#include <fnmatch.h>

#include <gtest/gtest.h>

namespace {

using pellavo::any_case_pattern;
using pellavo::with_filter_extension;

TEST(SaveDialogNames, FilterPatternsMatchTheExtensionInAnyCase) {
    // Each letter becomes a bracket of both cases after "*."; a lone "*" stays as it is.
    EXPECT_EQ(any_case_pattern("csv"), "*.[cC][sS][vV]");
    EXPECT_EQ(any_case_pattern("*"), "*");
    const std::string csv = any_case_pattern("CSV");
    for (const char* name : {"liste.csv", "GROSS.CSV", "Mixed.CsV"}) EXPECT_EQ(::fnmatch(csv.c_str(), name, 0), 0) << name;
    for (const char* name : {"liste.csv.bak", "csv", "liste.tsv"}) EXPECT_NE(::fnmatch(csv.c_str(), name, 0), 0) << name;
    // Digits stay, wildcard characters are taken literally.
    const std::string odd = any_case_pattern("mp3*");
    EXPECT_EQ(::fnmatch(odd.c_str(), "song.MP3*", 0), 0);
    EXPECT_NE(::fnmatch(odd.c_str(), "song.mp3x", 0), 0);
}

TEST(SaveDialogNames, ANameWithoutExtensionGetsTheFiltersOne) {
    const std::vector<std::string> csv = {"csv"};
    // A trailing dot gets the extension after it, and neither the leading dot of a hidden name nor
    // a dot in a folder name counts as an extension. A name that has any extension keeps it in its
    // own case, and a path ending in a slash stays unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/du/export", "/home/du/export.csv"},
        {"/home/du/export.", "/home/du/export.csv"},
        {"/home/du/.versteckt", "/home/du/.versteckt.csv"},
        {"/home/du/ordner.d/export", "/home/du/ordner.d/export.csv"},
        {"/home/du/export.csv", "/home/du/export.csv"},
        {"/home/du/EXPORT.CSV", "/home/du/EXPORT.CSV"},
        {"/home/du/export.txt", "/home/du/export.txt"},  // a name the user gave an extension keeps it
        {"/home/du/", "/home/du/"},
    };
    for (const auto& [typed, answer] : cases) EXPECT_EQ(with_filter_extension(typed, csv), answer) << typed;
    // "*" is no extension to add, so the next filter's is used; with only "*" or no filter at all
    // the name stays as typed.
    EXPECT_EQ(with_filter_extension("/tmp/sicherung", {"*", "pellavo"}), "/tmp/sicherung.pellavo");
    EXPECT_EQ(with_filter_extension("/tmp/sicherung", {"*"}), "/tmp/sicherung");
    EXPECT_EQ(with_filter_extension("/tmp/sicherung", {}), "/tmp/sicherung");
}

}  // namespace
