// The page's files, built into the part from host/web/page/.
#pragma once

#include <span>
#include <string_view>

struct PageAsset {
  std::string_view path;  // "/page.js"; the page itself is "/index.html"
  std::string_view contentType;
  std::string_view bytes;
};

std::span<const PageAsset> PageAssets();
