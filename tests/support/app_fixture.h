// A fixture that runs the editor's main window on a fresh in-memory
// registry, with helpers that find and act on tree items by key path.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/registry_store.h"
#include "platform/win_types.h"

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Adds registry content (before or after the start).
  void Seed(std::initializer_list<RegistrySeed> entries);
  void Seed(const std::vector<RegistrySeed>& entries);
  // Sets the screen (0 by 0: leaves the default) and creates the main
  // window; fails the test when no window is made.
  void StartApp(int screenWidth = 240, int screenHeight = 320);

  HWND Main() const { return main_; }
  HWND Tree() const;
  HWND List() const;

  // Top-level items in order, and the children of an item in order.
  std::vector<HTREEITEM> RootItems() const;
  std::vector<HTREEITEM> ChildItems(HTREEITEM item) const;
  std::vector<std::u16string> ChildTexts(HTREEITEM item) const;
  // The item of a path such as u"HKEY_LOCAL_MACHINE\\Software", expanding
  // the items on the way; null when a component is not in the tree.
  HTREEITEM ItemAt(const std::u16string& path);
  // Taps the item of the path; returns it.
  HTREEITEM SelectKey(const std::u16string& path);

  // The list's column cells of every row, in list order.
  std::vector<std::u16string> ListColumn(int column) const;
  // The row showing name, or -1.
  int ListRowOf(const std::u16string& name) const;

  // Sends a WM_COMMAND as a menu choice would.
  LRESULT SendCommand(int commandId);

 private:
  HWND main_ = nullptr;
};

// The tree item below parent (null: the top level) whose text is text.
HTREEITEM FindChildItem(HWND tree, HTREEITEM parent, const std::u16string& text);
