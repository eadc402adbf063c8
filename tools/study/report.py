#!/usr/bin/python3
"""The report of a balance study: figures and one HTML page from runs.csv.

    tools/study/report.py DIR

reads DIR/runs.csv (written by `mavrok-sim --study`) and writes into DIR:
distance.png, survival.png, rewards.png, deaths.png, (with several weapons)
weapons.png, and report.html, which shows them under a table of medians and
quartiles. Runs are grouped by weapon, health stage and skill; a group is
named by whichever of the three vary in the study.
"""
import csv
import html
import os
import statistics
import sys
from collections import Counter, OrderedDict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

NUMBERS = ["distance", "seconds", "stars", "xp", "kills", "headshots", "mines", "pickups", "stage"]
TABLE = [("distance", "distance (m)"), ("seconds", "seconds survived"), ("stage", "stage reached"),
         ("stars", "stars"), ("xp", "XP"), ("kills", "kills"), ("headshots", "headshots"),
         ("mines", "mines destroyed"), ("pickups", "pickups")]
DPI = 100
plt.rcParams["axes.prop_cycle"] = matplotlib.cycler(color=plt.get_cmap("tab20").colors[::2] +
                                                    plt.get_cmap("tab20").colors[1::2])


def read_runs(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k in NUMBERS:
            r[k] = float(r[k])
    return rows


def group_runs(rows):
    """Groups in the order they first appear, named by what varies."""
    keys = ["weapon_name", "hp_stage", "skill"]
    varying = [k for k in keys if len({r[k] for r in rows}) > 1]
    groups = OrderedDict()
    for r in rows:
        parts = []
        for k in varying:
            parts.append(r[k] if k != "hp_stage" else "health stage " + r[k])
        groups.setdefault(" · ".join(parts) or "all runs", []).append(r)
    return groups


def quartiles(values):
    v = sorted(values)
    if len(v) == 1:
        return v[0], v[0], v[0]
    q1, med, q3 = statistics.quantiles(v, n=4, method="inclusive")
    return q1, med, q3


def survival(runs):
    """Seconds 0..longest and the share of runs still alive at each; a run
    cut off by the time limit counts as alive to its end."""
    if not runs:
        return [], []
    longest = int(max(r["seconds"] for r in runs)) + 1
    xs = list(range(longest + 1))
    died = [r["seconds"] for r in runs if r["end"] == "death"]
    n = len(runs)
    ys = [1 - sum(1 for d in died if d <= t) / n for t in xs]
    return xs, ys


def fig_distance(ax, groups):
    top = max(r["distance"] for g in groups.values() for r in g)
    bins = [top * i / 30 for i in range(31)] if top > 0 else 10
    for name, runs in groups.items():
        ax.hist([r["distance"] for r in runs], bins=bins, histtype="step", linewidth=1.6, label=name)
    ax.set_xlabel("distance (m)")
    ax.set_ylabel("runs")
    ax.set_title("Distance reached")


def fig_survival(ax, groups):
    for name, runs in groups.items():
        xs, ys = survival(runs)
        ax.step(xs, [100 * y for y in ys], where="post", linewidth=1.6, label=name)
    ax.set_xlabel("seconds since the countdown ended")
    ax.set_ylabel("runs still alive (%)")
    ax.set_ylim(0, 102)
    ax.set_title("Survival")


def fig_deaths_by_stage(ax, groups):
    stages = list(range(7))
    if len(groups) > 6:
        return heatmap(ax, groups, stages, lambda runs: Counter(int(r["stage"]) for r in runs if r["end"] == "death"),
                       "stage reached", "Deaths by stage (% of the group's deaths)")
    width = 0.8 / max(1, len(groups))
    for i, (name, runs) in enumerate(groups.items()):
        c = Counter(int(r["stage"]) for r in runs if r["end"] == "death")
        ax.bar([s + (i - (len(groups) - 1) / 2) * width for s in stages], [c.get(s, 0) for s in stages],
               width=width, label=name)
    ax.set_xticks(stages)
    ax.set_xlabel("stage reached")
    ax.set_ylabel("deaths")
    ax.set_title("Deaths by stage")


def fig_deaths_by_cause(ax, groups):
    causes = Counter(r["cause"] for g in groups.values() for r in g if r["end"] == "death")
    names = [c for c, _ in causes.most_common()]
    if len(groups) > 6:
        return heatmap(ax, groups, names, lambda runs: Counter(r["cause"] for r in runs if r["end"] == "death"),
                       "cause", "Deaths by cause (% of the group's deaths)")
    width = 0.8 / max(1, len(groups))
    for i, (name, runs) in enumerate(groups.items()):
        c = Counter(r["cause"] for r in runs if r["end"] == "death")
        ax.barh([j + (i - (len(groups) - 1) / 2) * width for j in range(len(names))], [c.get(n, 0) for n in names],
                height=width, label=name)
    ax.set_yticks(range(len(names)))
    ax.set_yticklabels(names)
    ax.invert_yaxis()
    ax.set_xlabel("deaths")
    ax.set_title("Deaths by cause (the kind that dealt the last damage)")


def legend(ax, groups):
    """Inside the plot for a few groups, beside it for many."""
    if len(groups) <= 1:
        return
    if len(groups) <= 6:
        ax.legend(fontsize="small")
    else:
        ax.legend(fontsize="x-small", loc="upper left", bbox_to_anchor=(1.01, 1), borderaxespad=0)


def width_for(groups, base):
    return base + (3.5 if len(groups) > 6 else 0)


def height_for(groups):
    return max(4.5, 0.17 * len(groups) + 0.8) if len(groups) > 6 else 4.5


def heatmap(ax, groups, columns, count, xlabel, title):
    """Many groups: the share of each group's deaths in each column."""
    data = []
    for runs in groups.values():
        c = count(runs)
        n = sum(c.values()) or 1
        data.append([100 * c.get(k, 0) / n for k in columns])
    im = ax.imshow(data, aspect="auto", cmap="Reds", vmin=0, vmax=100)
    ax.set_xticks(range(len(columns)))
    ax.set_xticklabels([str(k) for k in columns], rotation=30, ha="right")
    ax.set_yticks(range(len(groups)))
    ax.set_yticklabels(list(groups), fontsize="x-small")
    ax.set_xlabel(xlabel)
    ax.set_title(title)
    return im


def save(fig, out, name, layout=True):
    if layout:
        fig.tight_layout()
    fig.savefig(os.path.join(out, name), dpi=DPI)
    plt.close(fig)
    return name


def figures(groups, rows, out):
    made = []
    fig, ax = plt.subplots(figsize=(width_for(groups, 8), height_for(groups)))
    fig_distance(ax, groups)
    legend(ax, groups)
    made.append(("Distance reached", save(fig, out, "distance.png")))

    fig, ax = plt.subplots(figsize=(width_for(groups, 8), height_for(groups)))
    fig_survival(ax, groups)
    legend(ax, groups)
    made.append(("Survival over time", save(fig, out, "survival.png")))

    fig, (a, b) = plt.subplots(1, 2, figsize=(width_for(groups, 11), height_for(groups)))
    for name, runs in groups.items():
        d = [r["distance"] for r in runs]
        a.scatter(d, [r["stars"] for r in runs], s=10, alpha=0.6, label=name)
        b.scatter(d, [r["xp"] for r in runs], s=10, alpha=0.6, label=name)
    a.set_xlabel("distance (m)")
    a.set_ylabel("stars")
    a.set_title("Stars against distance")
    b.set_xlabel("distance (m)")
    b.set_ylabel("XP")
    b.set_title("XP against distance")
    legend(b, groups)
    made.append(("Stars and XP against distance", save(fig, out, "rewards.png")))

    fig, (a, b) = plt.subplots(1, 2, figsize=(12 + (4 if len(groups) > 6 else 0), height_for(groups)))
    fig_deaths_by_cause(a, groups)
    fig_deaths_by_stage(b, groups)
    if len(groups) <= 6:
        legend(b, groups)
    made.append(("Deaths by cause and by stage", save(fig, out, "deaths.png")))

    weapons = OrderedDict()
    for r in rows:
        weapons.setdefault(r["weapon_name"], []).append(r)
    if len(weapons) > 1:
        cols = len(weapons)
        fig, axes = plt.subplots(3, cols, figsize=(3.6 * cols, 10), squeeze=False, sharey="row")
        for c, (weapon, runs) in enumerate(weapons.items()):
            # Within one weapon, the groups are what else varies.
            sub = group_runs(runs)
            fig_distance(axes[0][c], sub)
            fig_survival(axes[1][c], sub)
            fig_deaths_by_stage(axes[2][c], sub)
            axes[0][c].set_title(weapon)
        handles, labels = axes[1][0].get_legend_handles_labels()
        if len(labels) > 1:
            fig.legend(handles, labels, loc="lower center", ncol=min(len(labels), 6), fontsize="small")
            fig.tight_layout(rect=(0, 0.06, 1, 1))
        made.append(("Each weapon side by side", save(fig, out, "weapons.png", layout=len(labels) <= 1)))
    return made


def table(groups):
    head = "<tr><th rowspan=2>group</th><th rowspan=2>runs</th>" + "".join(
        f"<th colspan=3>{html.escape(label)}</th>" for _, label in TABLE) + "<th rowspan=2>ends</th></tr>"
    head += "<tr>" + "<th>Q1</th><th>median</th><th>Q3</th>" * len(TABLE) + "</tr>"
    body = []
    for name, runs in groups.items():
        cells = [f"<td class=name>{html.escape(name)}</td><td>{len(runs)}</td>"]
        for key, _ in TABLE:
            q1, med, q3 = quartiles([r[key] for r in runs])
            cells.append(f"<td>{q1:.6g}</td><td class=med>{med:.6g}</td><td>{q3:.6g}</td>")
        ends = Counter(r["end"] for r in runs)
        cells.append("<td class=name>" + ", ".join(f"{html.escape(k)} {v}" for k, v in ends.most_common()) + "</td>")
        body.append("<tr>" + "".join(cells) + "</tr>")
    return f"<table>{head}{''.join(body)}</table>"


def page(groups, rows, made, out):
    total = len(rows)
    parts = [
        "<!doctype html><html><head><meta charset=utf-8><title>Mavrok balance study</title><style>",
        "body{font-family:sans-serif;margin:24px;color:#222} table{border-collapse:collapse;font-size:13px}",
        "th,td{border:1px solid #ccc;padding:3px 6px;text-align:right} td.name{text-align:left}",
        "td.med{font-weight:bold} img{max-width:100%;display:block;margin:8px 0 24px}",
        "</style></head><body>",
        f"<h1>Mavrok balance study</h1><p>{total} runs from fresh profiles, played by the autoplay's player; "
        "one row each in <a href=runs.csv>runs.csv</a>, with the replay that plays it again "
        "(<code>mavrok-sim --replay DIR/replays/...</code>).</p>",
        "<h2>Medians and quartiles</h2>",
        table(groups),
    ]
    for title, name in made:
        parts.append(f"<h2>{html.escape(title)}</h2><img src={name} alt='{html.escape(title)}'>")
    parts.append("</body></html>\n")
    with open(os.path.join(out, "report.html"), "w") as f:
        f.write("\n".join(parts))


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = argv[1]
    rows = read_runs(os.path.join(out, "runs.csv"))
    if not rows:
        print("report: runs.csv holds no runs", file=sys.stderr)
        return 1
    groups = group_runs(rows)
    made = figures(groups, rows, out)
    page(groups, rows, made, out)
    print(f"report: {os.path.join(out, 'report.html')}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
