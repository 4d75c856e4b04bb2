// The queries that draw a view of one value column against time, and the readers of their
// answers. Each answer has a size known before it is asked, which bounds what is read.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "remote/Catalogue.h"
#include "remote/PixelColumns.h"

// The summaries of the view's pixel columns that hold rows.
std::string SummaryQuery(const TTableLayout& layout, std::size_t value, const TViewColumns& view);
// The most the answer may hold: a summary for every column.
std::size_t SummaryBytes(const TViewColumns& view);
bool ReadSummaries(std::span<const char> answer, std::vector<TColumnSummary>& columns);

// The rows of the plan's RowColumns, in time order.
std::string RowsQuery(const TTableLayout& layout, std::size_t value, const TViewColumns& view,
                      const TDetailPlan& plan);
std::size_t RowsBytes(const TDetailPlan& plan);
bool ReadRows(std::span<const char> answer, std::vector<TSample>& rows);

// The details of the plan's LastRows.
std::string LastRowsQuery(const TTableLayout& layout, std::size_t value, const TViewColumns& view,
                          const TDetailPlan& plan);
std::size_t LastRowsBytes(const TDetailPlan& plan);
bool ReadLastRows(std::span<const char> answer, std::vector<TLastRowDetail>& details);
