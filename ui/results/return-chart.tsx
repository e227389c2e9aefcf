import { useId } from "react";
import {
  Bar,
  BarChart,
  CartesianGrid,
  LabelList,
  Legend,
  ResponsiveContainer,
  XAxis,
  YAxis,
} from "recharts";

import { writeUnits } from "./amount-format";
import { chartDescription, type ChartBar } from "./return-chart-data";

/** The names of the two series, as the legend shows them. */
export const CURRENT_SERIES = "This computation";
export const PREVIOUS_SERIES = "Previous computation";

// Each figure takes a row: two bars side by side when compared, one otherwise.
const ROW_HEIGHT = { single: 28, compared: 38 };
const FRAME_HEIGHT = 64;

/** Whole units with thousands commas for the axis: "58,261". */
function axisAmount(value: number): string {
  return writeUnits(Math.round(value), 0);
}

/** A bar's amount as the summary writes it. */
function barText(bars: readonly ChartBar[], key: "currentText" | "previousText") {
  return (label: unknown): string => bars.find((bar) => bar.label === label)?.[key] ?? "";
}

/**
 * Where the income went: one bar per figure of the results, the previous computation's beside it
 * when there is one. Colours come from the theme's variables; the figures are in the label too.
 */
export default function ReturnChart({ bars }: { bars: readonly ChartBar[] }) {
  const compared = bars.some((bar) => bar.previous !== null);
  const height = FRAME_HEIGHT + bars.length * (compared ? ROW_HEIGHT.compared : ROW_HEIGHT.single);
  const data = bars.map((bar) => ({ ...bar }));
  const titleId = useId();
  return (
    <section className="return-chart" aria-labelledby={titleId}>
      <h3 id={titleId}>Where the income went</h3>
      <div role="img" aria-label={chartDescription(bars)} className="return-chart__figure">
        <ResponsiveContainer width="100%" height={height} initialDimension={{ width: 720, height }}>
          {/* Drawn afresh when the previous computation comes or goes, so that its bars always
              stand above this one's, in the legend's order. */}
          <BarChart
            key={compared ? "compared" : "single"}
            data={data}
            layout="vertical"
            accessibilityLayer={false}
            barGap={2}
            barCategoryGap={compared ? 8 : 6}
            margin={{ top: 4, right: 88, bottom: 4, left: 8 }}
          >
            <CartesianGrid horizontal={false} stroke="var(--border)" />
            <XAxis
              type="number"
              tickFormatter={axisAmount}
              stroke="var(--border)"
              tick={{ fill: "var(--muted)", fontSize: 12 }}
            />
            <YAxis
              type="category"
              dataKey="label"
              width={176}
              stroke="var(--border)"
              tickLine={false}
              tick={{ fill: "var(--text)", fontSize: 13 }}
            />
            {compared && (
              <Bar
                dataKey="previous"
                name={PREVIOUS_SERIES}
                fill="var(--chart-previous)"
                className="return-chart__previous"
                isAnimationActive={false}
              >
                <LabelList
                  dataKey="label"
                  position="right"
                  formatter={barText(bars, "previousText")}
                  className="return-chart__amount return-chart__amount--previous"
                />
              </Bar>
            )}
            <Bar
              dataKey="current"
              name={CURRENT_SERIES}
              fill="var(--chart-current)"
              className="return-chart__current"
              isAnimationActive={false}
            >
              <LabelList
                dataKey="label"
                position="right"
                formatter={barText(bars, "currentText")}
                className="return-chart__amount"
              />
            </Bar>
            {compared && <Legend verticalAlign="top" align="right" height={28} />}
          </BarChart>
        </ResponsiveContainer>
      </div>
    </section>
  );
}
