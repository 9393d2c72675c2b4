// A window that asks a report's type by number.
int HasCategories(const TRV_SqlHistoryChart* chart)
{
    return chart->GetReportType() != 203;
}
